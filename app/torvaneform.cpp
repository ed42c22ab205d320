/*
 * Builds the main window, with a client button, a server button, a close button, a link to the
 * tools page and a hidden strip holding the port and buffer-size edits. The event filter runs the
 * strip: moving the mouse over it shows it, focus on an edit gives that edit a soft border, and
 * leaving an edit corrects its value through CheckValues. Pressing a mode button first deploys the
 * measuring tool. It then asks the factory for that mode's window, shows it modally while this
 * window is hidden, and afterwards shows this window again. Closing the window removes the tool
 * and quits the application.
 */
#include "torvaneform.h"

#include "colorkey.h"
#include "digitkeyfilter.h"
#include "imagebutton.h"
#include "iperfdeployment.h"
#include "languageselection.h"
#include "qttranslation.h"
#include "resourceids.h"
#include "settingsvalidation.h"
#include "startupvalues.h"
#include "texttable.h"
#include "torvaneunit.h"
#include "waitcursor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QUrl>

using namespace Torvane_Unit;
using TextTable::text;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kLime(0, 255, 0);
const QColor kSilver(192, 192, 192);

// This is the font of the settings labels and edits. Each label and edit gets it directly, because
// the panel's style sheet drops the font they would otherwise inherit.
QFont settingsFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    // No fixed-pitch request: the substitute for the missing family would be a monospace font,
    // far too wide for the labels once they are bold.
    return font;
}

// The edit's own context menu or another program taking over is no leaving of the edit: the
// text may be half typed ("" before a paste).
bool isLeaving(const QFocusEvent *event)
{
    // Only a real departure from the edit counts as leaving it. The edit's own menu or a switch to
    // another program keeps the half-typed text unchecked.
    return event->reason() != Qt::PopupFocusReason &&
           event->reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

// The window is a skinned one, 326 by 291 pixels, with black as its colour.
TTorvane_Form::TTorvane_Form(QWidget *parent)
    : SkinnedWindow(ResourceId::ChooserSkin, QSize(326, 291), kBlack, parent)
{
    setObjectName(QStringLiteral("Torvane_Form"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    buildControls();
    connect(this, &SkinnedWindow::closed, this, &TTorvane_Form::FormClose);
}

TTorvane_Form::~TTorvane_Form() = default;

// Creates each child control at a fixed position on the skin. The labels, edits and tooltips start
// in German.
void TTorvane_Form::buildControls()
{
    // Designed in German; Select_Language puts the English texts in place.
    const auto german = [](Text::Id id) { return TextTable::entry(German + id); };

    QFrame *clientPanel = addPanel(QStringLiteral("Client_Panel"), QRect(34, 80, 260, 31), kBlack);
    Client_Image = addImageButton(new ImageButton(QStringLiteral("Client_Image"), clientPanel,
                                                  QRect(0, 0, 260, 31), ResourceId::ClientMode,
                                                  ImageButton::HoverRule::HighlightAlways));
    Client_Image->setToolTip(german(Text::ClientModeTip));

    QFrame *serverPanel = addPanel(QStringLiteral("Server_Panel"), QRect(34, 144, 260, 31), kBlack);
    Server_Image = addImageButton(new ImageButton(QStringLiteral("Server_Image"), serverPanel,
                                                  QRect(0, 0, 260, 31), ResourceId::ServerMode,
                                                  ImageButton::HoverRule::HighlightAlways));
    Server_Image->setToolTip(german(Text::ServerModeTip));

    // The close panel alone takes ColorKey, where the other panels take black.
    QFrame *closePanel = addPanel(QStringLiteral("Close_Panel"), QRect(148, 231, 30, 30), ColorKey);
    Close_Image = addImageButton(new ImageButton(QStringLiteral("Close_Image"), closePanel,
                                                 QRect(0, 0, 30, 30), ResourceId::CloseNormal,
                                                 ImageButton::HoverRule::KeepWhileLeftDown));
    Close_Image->setToolTip(german(Text::CloseTip));
    for (QWidget *panel : {clientPanel, serverPanel, closePanel})
        panel->setCursor(Qt::PointingHandCursor);

    QFrame *webPanel = addPanel(QStringLiteral("WWWLabel_Panel"), QRect(15, 196, 290, 20), kBlack);
    WWW_Label = new QLabel(QStringLiteral(TORVANE_WEB_ADDRESS), webPanel);
    WWW_Label->setObjectName(QStringLiteral("WWW_Label"));
    WWW_Label->setGeometry(77, 0, 135, 20);
    WWW_Label->setAlignment(Qt::AlignCenter);
    WWW_Label->setCursor(Qt::PointingHandCursor);
    QFont webFont(QStringLiteral("MS Sans Serif"));
    webFont.setPixelSize(16);
    webFont.setBold(true);
    WWW_Label->setFont(webFont);
    // The link starts in its resting look of silver without underline. The filter installed below
    // switches the look on Enter and Leave.
    setWebLabelHot(false);
    WWW_Label->installEventFilter(this);

    Settings_Panel = addPanel(QStringLiteral("Settings_Panel"), QRect(64, 120, 200, 18), kBlack);
    // Click focus lets the panel take focus away from the edits. Pressing a mode button calls
    // setFocus on it, and that FocusOut runs CheckValues.
    Settings_Panel->setFocusPolicy(Qt::ClickFocus);
    Settings_Panel->installEventFilter(this);
    Settings_Panel->setFont(settingsFont());
    // The bevel selector matches the dynamic property that setBevel writes. This gives a grey
    // border only to the edit that has focus.
    Settings_Panel->setStyleSheet(
        QStringLiteral("QLabel, QLineEdit { color: rgb(0, 255, 0); background: black; }"
                       "QLineEdit { border: none; padding: 0px; }"
                       "QLineEdit[bevel=\"soft\"] { border: 1px solid rgb(96, 96, 96); }"));

    // One filter object serves both edits. Each edit installs it before this window, so this
    // window's own filter runs first.
    m_digitFilter = new DigitKeyFilter(this);
    const auto makeLabel = [this](const QString &name, const QRect &geometry,
                                  const QString &caption, const QString &hint) {
        auto *label = new QLabel(caption, Settings_Panel);
        label->setObjectName(name);
        label->setGeometry(geometry);
        label->setToolTip(hint);
        // Their own font: the panel's style sheet drops the one they would inherit.
        label->setFont(settingsFont());
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        return label;
    };
    const auto makeEdit = [this](const QString &name, const QRect &geometry, const QString &value,
                                 int maxLength, const QString &hint) {
        auto *edit = new QLineEdit(value, Settings_Panel);
        edit->setObjectName(name);
        edit->setGeometry(geometry);
        edit->setMaxLength(maxLength);
        edit->setToolTip(hint);
        edit->setFont(settingsFont());
        edit->setFrame(false);
        // The edits keep the default context menu. The FocusOut that this menu causes has
        // PopupFocusReason, which isLeaving ignores.
        edit->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
        edit->setContextMenuPolicy(Qt::DefaultContextMenu);
        edit->installEventFilter(m_digitFilter);
        edit->installEventFilter(this);
        setBevel(edit, false);
        return edit;
    };
    // The labels reach to their edits: the substituted bold font is wider than the original.
    Port_Label = makeLabel(QStringLiteral("Port_Label"), QRect(21, 1, 33, 13),
                           QStringLiteral("Port:"), german(Text::PortTip));
    Port_Edit = makeEdit(QStringLiteral("Port_Edit"), QRect(54, 1, 49, 15),
                         SettingsValidation::kDefaultPort, 5, german(Text::PortTip));
    Size_Label = makeLabel(QStringLiteral("Size_Label"), QRect(120, 1, 44, 13),
                           german(Text::SizeLabel), german(Text::SizeTip));
    Size_Edit = makeEdit(QStringLiteral("Size_Edit"), QRect(164, 1, 30, 15),
                         SettingsValidation::kDefaultSize, 3, german(Text::SizeTip));
    // All four settings controls start hidden. A mouse move over the panel shows them.
    setSettingsVisible(false);

    // Pressed sets the focus at once, so a half-typed value is corrected before activated starts a
    // mode.
    connect(Client_Image, &ImageButton::pressed, this, [this] { Settings_Panel->setFocus(); });
    connect(Server_Image, &ImageButton::pressed, this, [this] { Settings_Panel->setFocus(); });
    connect(Client_Image, &ImageButton::activated, this, &TTorvane_Form::StartClientModeClick);
    connect(Server_Image, &ImageButton::activated, this, &TTorvane_Form::StartServerModeClick);
    connect(Close_Image, &ImageButton::activated, this, &QWidget::close);
}

void TTorvane_Form::setResultWindowFactory(ResultWindowFactory factory)
{
    m_windowFactory = std::move(factory);
}

// Select_Language runs first, so the message about the temp folder is built with the chosen
// language already in place.
bool TTorvane_Form::FormCreate()
{
    Select_Language();
    if (!StartupValues::fix()) {
        Show_Message(QStringLiteral("ERROR"), StartupValues::missingTempDirText(TempDir),
                     MessageIcon::Error);
        return false;
    }
    return true;
}

void TTorvane_Form::Select_Language()
{
    LanguageOffset = LanguageSelection::languageOffsetFromLocale();
    QtTranslation::follow(LanguageOffset);
    // The controls were created with German texts, so only English needs them replaced. Any other
    // offset keeps the German texts.
    if (LanguageOffset != English)
        return;
    Close_Image->setToolTip(text(Text::CloseTip));
    Client_Image->setToolTip(text(Text::ClientModeTip));
    Server_Image->setToolTip(text(Text::ServerModeTip));
    Port_Edit->setToolTip(text(Text::PortTip));
    Port_Label->setToolTip(text(Text::PortTip));
    Size_Label->setText(text(Text::SizeLabel));
    Size_Edit->setToolTip(text(Text::SizeTip));
    Size_Label->setToolTip(text(Text::SizeTip));
}

void TTorvane_Form::CheckValues()
{
    const QString port = SettingsValidation::checkedPort(Port_Edit->text());
    // The new text is written only when checking changed it, so a valid value keeps its cursor
    // position and undo history.
    if (port != Port_Edit->text())
        Port_Edit->setText(port);
    const QString size = SettingsValidation::checkedSize(Size_Edit->text());
    if (size != Size_Edit->text())
        Size_Edit->setText(size);
}

void TTorvane_Form::StartServerModeClick()
{
    startMode(ResultMode::Server);
}

void TTorvane_Form::StartClientModeClick()
{
    startMode(ResultMode::Client);
}

void TTorvane_Form::startMode(ResultMode mode)
{
    // If deployment fails, the error is shown and no result window opens.
    const DeployResult deployed = Deploy_IPerf();
    if (!deployed.ok()) {
        showGeneralError(deployed.error());
        return;
    }
    Settings_Panel->setFocus();
    setSettingsVisible(false);
    // Without a factory, deployment still runs but no window follows.
    if (!m_windowFactory)
        return;
    // The factory receives this window as its ChooserServices, through which the result window
    // reads the port and size and asks for deployment.
    std::unique_ptr<SkinnedWindow> window = m_windowFactory(mode, *this);
    hide();
    // showModal is expected to return only after the result window is done. The window is then
    // destroyed before this window shows again.
    window->showModal();
    window.reset();
    show();
}

QUrl TTorvane_Form::toolsPageUrl()
{
    // A German offset selects the German page, and any other offset selects the English one. The
    // address comes from the build macro TORVANE_WEB_ADDRESS.
    const QString page = LanguageOffset == German ? QStringLiteral("/de/tools.html")
                                                  : QStringLiteral("/en/tools.html");
    return QUrl(QStringLiteral("https://") + QStringLiteral(TORVANE_WEB_ADDRESS) + page);
}

QString TTorvane_Form::portText() const
{
    return Port_Edit->text();
}

QString TTorvane_Form::sizeText() const
{
    return Size_Edit->text();
}

// The qualified call reaches the global Show_Message rather than this member, which would call
// itself.
void TTorvane_Form::Show_Message(const QString &Caption, const QString &Text, MessageIcon Flags)
{
    ::Show_Message(Caption, Text, Flags);
}

DeployResult TTorvane_Form::Deploy_IPerf()
{
    // WaitCursor shows the busy cursor only while deploy runs, as its destructor ends when the
    // function returns.
    WaitCursor wait;
    return IPerfDeployment::deploy(TempDir);
}

// Runs on the closed signal connected in the constructor. It removes the deployed tool from the
// temp folder before the event loop ends.
void TTorvane_Form::FormClose()
{
    IPerfDeployment::cleanUp(TempDir);
    QApplication::quit();
}

// The settings hide only when neither edit holds focus, so they stay open while a value is being
// typed.
void TTorvane_Form::hitTestExtra()
{
    if (!Port_Edit->hasFocus() && !Size_Edit->hasFocus())
        setSettingsVisible(false);
}

void TTorvane_Form::setSettingsVisible(bool visible)
{
    for (QWidget *control : {static_cast<QWidget *>(Port_Label), static_cast<QWidget *>(Port_Edit),
                             static_cast<QWidget *>(Size_Label), static_cast<QWidget *>(Size_Edit)})
        control->setVisible(visible);
}

// A style sheet selector on a dynamic property is not re-evaluated when the property changes.
// Unpolish followed by polish applies the new border.
void TTorvane_Form::setBevel(QLineEdit *edit, bool soft)
{
    edit->setProperty("bevel", soft ? QStringLiteral("soft") : QStringLiteral("none"));
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
}

void TTorvane_Form::setWebLabelHot(bool hot)
{
    // Hot means underlined and lime, and resting means silver without underline.
    QFont font = WWW_Label->font();
    font.setUnderline(hot);
    WWW_Label->setFont(font);
    QPalette colors = WWW_Label->palette();
    colors.setColor(QPalette::WindowText, hot ? kLime : kSilver);
    WWW_Label->setPalette(colors);
}

// No event is consumed here. Each one also passes to SkinnedWindow::eventFilter and keeps its
// result.
bool TTorvane_Form::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == Settings_Panel && type == QEvent::MouseMove) {
        setSettingsVisible(true);
    } else if (watched == Port_Edit || watched == Size_Edit) {
        auto *edit = static_cast<QLineEdit *>(watched);
        if (type == QEvent::FocusIn) {
            setBevel(edit, true);
        } else if (type == QEvent::FocusOut && isLeaving(static_cast<QFocusEvent *>(event))) {
            CheckValues();
            setBevel(edit, false);
        }
    } else if ((watched == Port_Label || watched == Size_Label) &&
               type == QEvent::MouseButtonRelease) {
        (watched == Port_Label ? Port_Edit : Size_Edit)->setFocus(Qt::MouseFocusReason);
    } else if (watched == WWW_Label) {
        if (type == QEvent::Enter)
            setWebLabelHot(true);
        else if (type == QEvent::Leave)
            setWebLabelHot(false);
        else if (type == QEvent::MouseButtonRelease)
            QDesktopServices::openUrl(toolsPageUrl());
    }
    return SkinnedWindow::eventFilter(watched, event);
}
