#pragma once

#include "iperfdeployment.h"
#include "messages.h"

#include <QString>

/// The two result windows the chooser opens.
enum class ResultMode { Server, Client };

/*!
 * \brief What a result window uses of the chooser: the two settings, the message box and
 * the tool deployment.
 */
class ChooserServices
{
public:
    virtual ~ChooserServices() = default;
    /// Text of the chooser's `Port_Edit`.
    virtual QString portText() const = 0;
    /// Text of the chooser's `Size_Edit`.
    virtual QString sizeText() const = 0;
    virtual void Show_Message(const QString &Caption, const QString &Text, MessageIcon Flags) = 0;
    /// Makes the tool ready to run (IPerfDeployment::deploy); called before every start.
    virtual DeployResult Deploy_IPerf() = 0;
};
