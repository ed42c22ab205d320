#pragma once

#include "chooserservices.h"
#include "skinnedwindow.h"

#include <functional>
#include <memory>

class DigitKeyFilter;
class QLabel;
class QLineEdit;

/*!
 * \brief The mode chooser: the main window, holding the port and buffer-size settings and
 * opening the server or the client window.
 */
class TTorvane_Form : public SkinnedWindow, public ChooserServices
{
    Q_OBJECT
public:
    /// Creates the result window of a mode; the chooser shows it modally.
    using ResultWindowFactory =
        std::function<std::unique_ptr<SkinnedWindow>(ResultMode, ChooserServices &)>;

    explicit TTorvane_Form(QWidget *parent = nullptr);
    ~TTorvane_Form() override;

    void setResultWindowFactory(ResultWindowFactory factory);

    /// The start-up steps. False when the temp folder is missing: the message has been shown
    /// and the program must end.
    bool FormCreate();
    void Select_Language();
    void CheckValues();
    void StartServerModeClick();
    void StartClientModeClick();

    /// The maker's tools page for the current language.
    static QUrl toolsPageUrl();

    QString portText() const override;
    QString sizeText() const override;
    void Show_Message(const QString &Caption, const QString &Text, MessageIcon Flags) override;
    DeployResult Deploy_IPerf() override;

protected:
    void hitTestExtra() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void FormClose();
    void startMode(ResultMode mode);
    void setSettingsVisible(bool visible);
    void setBevel(QLineEdit *edit, bool soft);
    void setWebLabelHot(bool hot);

    ResultWindowFactory m_windowFactory;
    DigitKeyFilter *m_digitFilter = nullptr;
    ImageButton *Client_Image = nullptr;
    ImageButton *Server_Image = nullptr;
    ImageButton *Close_Image = nullptr;
    QWidget *Settings_Panel = nullptr;
    QLabel *Port_Label = nullptr;
    QLineEdit *Port_Edit = nullptr;
    QLabel *Size_Label = nullptr;
    QLineEdit *Size_Edit = nullptr;
    QLabel *WWW_Label = nullptr;
};
