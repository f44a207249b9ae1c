/*
 * Builds the About window once and keeps it: instance() creates it without showing it, and closing
 * only hides it, so its texts last until the window is destroyed. The constructor lays out the
 * window, creates the labels and buttons with placeholder texts, then Event_Opening writes the
 * real texts over them; the controls must exist before that last step. The site link and the
 * donation picture open web pages through the UI services and tell the user when no browser
 * starts. The licence button shows the licence window in front. The QPointer means a window
 * deleted elsewhere is rebuilt on the next request.
 */
#include "windows/info/winAbout.h"

#include "app/App.h"
#include "app/Pictures.h"
#include "platform/ui/PressableLabel.h"
#include "platform/ui/UiServices.h"
#include "windows/info/InfoWindowSetup.h"
#include "windows/info/MakerAddresses.h"
#include "windows/info/winLicense.h"
#include "windows/ControlLook.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

namespace {

// Places a black label in the system font at a fixed position in the design layout.
QLabel* addLabel(QWidget* window, const char* name, const QRect& rect, int fontSize, const QString& text) {
    auto* label = new QLabel(text, window);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rect);
    label->setFont(ControlLook::systemFont(fontSize, false));
    ControlLook::setColor(label, QPalette::WindowText, Qt::black);
    return label;
}

// A press opens the page; a desktop with no browser to take it is told so rather than ignored,
// as a PDF viewer that cannot be started is.
void openPage(const QString& url) {
    // A failed start is told in a message box naming the page, rather than being ignored.
    if (!ui::services().openWebPage(url))
        ui::services().messageBox(QStringLiteral("No web browser could be started to show %1.").arg(url));
}

}  // namespace

// The QPointer clears itself when the window is deleted, so instance() then builds a new one.
QPointer<winAbout> winAbout::instance_;

winAbout* winAbout::instance() {
    // The window is not shown here; callers must show it.
    if (!instance_) instance_ = new winAbout();
    return instance_;
}

winAbout::winAbout() {
    Layout();
    CreateControls();
    Event_Opening();
}

void winAbout::Layout() {
    // The window has a fixed size of 234 × 398 and asks for no title-bar buttons.
    InfoWindowSetup::setUp(this, QStringLiteral("About"), QSize(234, 398), false, InfoWindowSetup::WindowButtons::None);
}

void winAbout::CreateControls() {
    lblProgramName_ = addLabel(this, "lblProgramName", {10, 7, 212, 35}, 20, QStringLiteral("Program Name"));
    lblVersionNumber_ = addLabel(this, "lblVersionNumber", {10, 54, 212, 27}, 16, QStringLiteral("Version Number"));
    // These placeholders are replaced by Event_Opening; only the object names stay for tests to
    // find.
    lblCopywrite_ = addLabel(this, "lblCopywrite", {10, 93, 212, 59}, 12, QStringLiteral("Copywrite Information\r"));
    lblCopywrite_->setWordWrap(true);
    lblCopywrite_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Button1_ = InfoWindowSetup::addButton(this, "Button1", QStringLiteral("OK"));
    Button1_->setGeometry(81, 356, 80, 22);
    // Return and Enter answer "OK", the window's default button.
    Button1_->setDefault(true);
    // These shortcuts click OK wherever the focus is, including on the licence button.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, Button1_, &QPushButton::click);
    connect(Button1_, &QPushButton::clicked, this, &winAbout::Button1_Pressed);

    lblLink_ = new PressableLabel(this);
    lblLink_->setObjectName(QStringLiteral("lblLink"));
    lblLink_->setText(MakerAddresses::webSiteDomain());
    lblLink_->setGeometry(20, 198, 200, 20);
    QFont linkFont = ControlLook::systemFont(0, false);
    linkFont.setUnderline(true);
    lblLink_->setFont(linkFont);
    ControlLook::setColor(lblLink_, QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    lblLink_->setCursor(Qt::PointingHandCursor);
    lblLink_->MouseDown = [this](int x, int y) { return lblLink_MouseDown(x, y); };

    imgDonate_ = new PressableLabel(this);
    imgDonate_->setObjectName(QStringLiteral("imgDonate"));
    // Without the picture, the label stays empty but can still be pressed.
    if (const Picture donate = Pictures::DonatePayPal()) imgDonate_->setPixmap(QPixmap::fromImage(*donate));
    imgDonate_->setAlignment(Qt::AlignCenter);
    imgDonate_->setGeometry(24, 239, 190, 105);
    imgDonate_->setCursor(Qt::PointingHandCursor);
    imgDonate_->MouseDown = [this](int x, int y) { return imgDonate_MouseDown(x, y); };

    btnLicense_ = InfoWindowSetup::addButton(this, "btnLicense", QStringLiteral("License Agreement"));
    btnLicense_->setGeometry(52, 164, 130, 22);
    connect(btnLicense_, &QPushButton::clicked, this, &winAbout::btnLicense_Pressed);

    // Tab moves from OK to the licence button; the pressable labels are not in the list.
    setTabOrder(Button1_, btnLicense_);
}

void winAbout::Event_Opening() {
    lblProgramName_->setText(QStringLiteral("Vantrel"));
    const App& app = App::instance();
    // The three version numbers joined with dots: 1, 2 and 3 give "1.2.3".
    lblVersionNumber_->setText(QStringLiteral("%1.%2.%3").arg(app.MajorVersion).arg(app.MinorVersion).arg(app.BugVersion));
    // The three credit lines replace the placeholder text, one per line.
    lblCopywrite_->setText(QStringList{QStringLiteral("Written by Velmorin"), QStringLiteral("\u00A9 Tessaly Software"),
                                       QStringLiteral("Donationware: free to use")}
                               .join(QLatin1Char('\n')));
}

// Hiding keeps the window and its texts for the next time it is shown.
void winAbout::Button1_Pressed() { hide(); }

bool winAbout::lblLink_MouseDown(int, int) {
    openPage(MakerAddresses::webSiteUrl());
    return false;
}

bool winAbout::imgDonate_MouseDown(int, int) {
    openPage(MakerAddresses::donationUrl());
    return false;
}

void winAbout::btnLicense_Pressed() { InfoWindowSetup::showInFront(winLicense::instance()); }

void winAbout::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing, and so from possibly deleting, the window; it is
    // only hidden, as OK does.
    event->ignore();
    hide();
}
