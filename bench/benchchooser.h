#pragma once

#include "chooserservices.h"
#include "iperfdeployment.h"
#include "resultsound.h"

#include <cstdio>

/// \brief The chooser as the benchmark's result windows see it: fixed settings, messages
/// printed instead of shown.
class BenchChooser : public ChooserServices
{
public:
    BenchChooser(QString tempDir, QString port)
        : m_tempDir(std::move(tempDir)), m_port(std::move(port))
    {
    }

    QString portText() const override { return m_port; }
    QString sizeText() const override { return QStringLiteral("2"); }
    void Show_Message(const QString &Caption, const QString &Text, MessageIcon) override
    {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(Caption), qPrintable(Text));
    }
    DeployResult Deploy_IPerf() override { return IPerfDeployment::deploy(m_tempDir); }

private:
    QString m_tempDir;
    QString m_port;
};

/// \brief The result sound switched off: the benchmark's machine has no audio device.
class NoSound : public ResultSound
{
public:
    void play() override {}
};
