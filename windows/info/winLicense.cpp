/*
 * Builds the resizeable licence window: a text area holding the donationware terms and an OK
 * button, both placed by EdgeLocks in the coordinates of a 600 × 576 design. The text area is
 * pinned to all four edges so that it grows with the window, while OK is pinned to the right and
 * bottom so that it stays in the corner. The constructor creates the controls before Event_Opening
 * fills the text area with the terms, joined one entry per line. OK closes the window through the
 * normal close path.
 */
#include "windows/info/winLicense.h"

#include "platform/ui/EdgeLocks.h"
#include "windows/info/InfoWindowSetup.h"
#include "windows/info/MakerAddresses.h"
#include "windows/ControlLook.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Every locked rectangle is measured against this size, and the window opens at it.
const QSize kDesignSize(600, 576);
// The terms name the product themselves; they do not ask the application object.
const QString kProductName = QStringLiteral("Vantrel");

// The terms, one entry per line in the order shown.
QStringList termsLines() {
    // Each empty QString becomes a blank line between sections once the list is joined.
    return {
        QStringLiteral("\U0001F4C4 Donationware License Agreement"),
        QString(),
        QStringLiteral("Software Title: ") + kProductName,
        QStringLiteral("Author: Velmorin"),
        QString(),
        kProductName + QStringLiteral(" is donationware: it is free to use, and donations are welcome."),
        QString(),
        QStringLiteral("\U0001F4A1 A donation is voluntary and supports further work on ") + kProductName +
            QStringLiteral("."),
        QString(),
        QStringLiteral("\u2696\uFE0F Terms of Use"),
        QStringLiteral(" - You may use ") + kProductName + QStringLiteral(" free of charge, for as long as you like."),
        QStringLiteral(" - You may share unchanged copies of ") + kProductName + QStringLiteral(" free of charge."),
        QStringLiteral(" - You may not sell ") + kProductName + QStringLiteral(" or pass it off as your own work."),
        QStringLiteral(" - A donation buys no extra rights, features or support."),
        QString(),
        QStringLiteral("\u26A0\uFE0F Disclaimer"),
        kProductName + QStringLiteral(" is provided \"as-is\", without warranty of any kind. The author is not "
                                      "liable for lost data or any other damage from its use; keep backups."),
        QString(),
        QStringLiteral("\U0001F4AC Contact"),
        QStringLiteral("Questions, suggestions and bug reports are welcome:"),
        QStringLiteral("\U0001F310 ") + MakerAddresses::webSiteDomain(),
        QStringLiteral("\u2709\uFE0F ") + MakerAddresses::contactMail(),
    };
}
}  // namespace

winLicense::winLicense() {
    Layout();
    CreateControls();
    Event_Opening();
}

void winLicense::Layout() {
    InfoWindowSetup::setUp(this, QStringLiteral("License Agreement"), kDesignSize, true,
                           InfoWindowSetup::WindowButtons::None);
}

void winLicense::CreateControls() {
    // The locks keep each control's distance to the edges it is locked to, measured in the design
    // size, as the window resizes.
    auto* locks = new EdgeLocks(this, kDesignSize);
    txtLicense_ = InfoWindowSetup::addTextArea(this, "txtLicense", 14);
    // Click-only focus keeps Tab from landing in the terms; a click can still select and copy
    // text.
    txtLicense_->setFocusPolicy(Qt::ClickFocus);
    locks->lock(txtLicense_, {0, 0, 600, 537}, EdgeLocks::Left | EdgeLocks::Top | EdgeLocks::Right | EdgeLocks::Bottom);

    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    ControlLook::setColor(btnOK_, QPalette::Button, QColor(0x80, 0xFF, 0x80));
    ControlLook::setColor(btnOK_, QPalette::ButtonText, Qt::black);
    // The monospace hint lets a system without this font substitute another fixed-width font.
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(15);
    font.setBold(true);
    btnOK_->setFont(font);
    btnOK_->setAutoDefault(false);
    btnOK_->setFocusPolicy(Qt::ClickFocus);
    // Within the 600 × 576 design, OK keeps an 11-pixel right margin (600 − 505 − 84) and a
    // 9-pixel bottom margin (576 − 543 − 24).
    locks->lock(btnOK_, {505, 543, 84, 24}, EdgeLocks::Right | EdgeLocks::Bottom);
    connect(btnOK_, &QPushButton::clicked, this, &winLicense::btnOK_Pressed);
}

// The terms are written once, when the window is built.
void winLicense::Event_Opening() { txtLicense_->setPlainText(termsLines().join(QLatin1Char('\n'))); }

// Unlike the About window's OK, this goes through close() and does not simply hide the window.
void winLicense::btnOK_Pressed() { close(); }
