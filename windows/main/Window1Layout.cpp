// The window's own properties, and how each kind of control is made, placed,
// dressed and put in the tab order.
#include "windows/main/Window1.h"

#include "app/MainMenuBar.h"
#include "platform/ui/CustomButton.h"
#include "windows/ControlLook.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {
const QSize kDesignSize(1194, 612);
const QSize kMinimumSize(1254, 646);
const QColor kBackground(0xE9, 0xE9, 0xE9);
}  // namespace

void Window1::Layout() {
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setAutoFillBackground(true);
    ControlLook::setColor(content_, QPalette::Window, kBackground);
    setCentralWidget(content_);
    setMenuBar(MainMenuBar::instance());
    setWindowTitle(QStringLiteral("Vantrel - By: Tessaly Software"));
    // The sizes are the content area's. The minimum is larger than the design size and wins;
    // the controls' positions are given for the design size and follow their locks from there.
    content_->setMinimumSize(kMinimumSize);
    content_->setMaximumSize(32000, 32000);
    resize(kDesignSize.width(), kDesignSize.height() + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    locks_ = new EdgeLocks(content_, kDesignSize);
}

void Window1::place(QWidget* control, const char* name, const Placement& placement) {
    control->setObjectName(QLatin1String(name));
    locks_->lock(control, placement.rect, placement.locks);
    TabEntry entry{control, placement.tab, -1, placement.stop};
    // Inside another control, the tab index orders the control among that control's children.
    for (const TabEntry& outer : tabEntries_) {
        if (outer.control == control->parentWidget()) {
            entry.order = outer.order;
            entry.innerOrder = placement.tab;
        }
    }
    tabEntries_.push_back(entry);
}

void Window1::applyTabOrder() {
    // Only widgets that take the tab are touched: setting a part's policy would also set
    // it on the control that the part forwards its focus to.
    auto withoutTabFocus = [](QWidget* widget) {
        if (widget->focusPolicy() & Qt::TabFocus)
            widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() & ~Qt::TabFocus));
    };
    std::vector<TabEntry> stops;
    for (const TabEntry& entry : tabEntries_) {
        if (!entry.stop) {
            // Not a tab stop: it still takes the focus when clicked.
            withoutTabFocus(entry.control);
            for (QWidget* part : entry.control->findChildren<QWidget*>()) withoutTabFocus(part);
        } else if (entry.control->focusPolicy() & Qt::TabFocus) {
            stops.push_back(entry);
        }
    }
    std::stable_sort(stops.begin(), stops.end(), [](const TabEntry& a, const TabEntry& b) {
        return a.order != b.order ? a.order < b.order : a.innerOrder < b.innerOrder;
    });
    for (size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1].control, stops[i].control);
}

QLabel* Window1::addLabel(const char* name, const Placement& placement, const QString& text, int size,
                          int alignment, const QColor& color, bool multiLine) {
    auto* label = new QLabel(content_);
    ControlLook::setColor(label, QPalette::WindowText, color);
    label->setText(text);
    const QFont font = ControlLook::systemFont(size, true);
    if (multiLine) {
        label->setFont(font);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        label->setFont(ControlLook::fitted(font, text, placement.rect.width()));
        const Qt::Alignment horizontal =
            alignment == 2 ? Qt::AlignHCenter : alignment == 3 ? Qt::AlignRight : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignVCenter);
    }
    place(label, name, placement);
    return label;
}

QPushButton* Window1::addBevelButton(const char* name, const Placement& placement, const QString& caption,
                                     const QColor& background, bool allowFocus) {
    auto* button = new QPushButton(caption, content_);
    ControlLook::setColor(button, QPalette::Button, background);
    // Black while it can be pressed; a button turned off keeps the style's grey caption.
    QPalette palette = button->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    button->setFont(ControlLook::systemFont(12, true));
    button->setAutoDefault(false);
    // A click leaves the keys where the user was; a button that allows the focus takes it by the tab key.
    button->setFocusPolicy(allowFocus ? Qt::TabFocus : Qt::NoFocus);
    place(button, name, placement);
    return button;
}

QPushButton* Window1::addPushButton(const char* name, const Placement& placement, const QString& caption) {
    auto* button = new QPushButton(caption, content_);
    button->setFont(ControlLook::systemFont(12, true));
    button->setAutoDefault(false);
    // A click leaves the keys where the user was; the tab key may still reach the button.
    button->setFocusPolicy(Qt::TabFocus);
    place(button, name, placement);
    return button;
}

CustomButton* Window1::addCustomButton(const char* name, const Placement& placement, const QString& caption) {
    auto* button = new CustomButton(content_);
    button->setText(caption);
    button->setFont(ControlLook::systemFont(12, true));
    button->ButtonColor = QColor(0xF2, 0x6B, 0x3A);
    button->ButtonHoverColor = QColor(0xF8, 0x5C, 0x24);
    button->ButtonDownColor = QColor(0xF6, 0x89, 0x62);
    button->TextColor = Qt::white;
    button->DisabledButtonColor = QColor(0xB0, 0xB0, 0xB0);
    button->DisabledTextColor = QColor(0xE0, 0xE0, 0xE0);
    button->BorderColor = Qt::black;
    button->DisabledBorderColor = Qt::black;
    button->HasBorder = false;
    button->HasHoverColor = false;
    button->ArcSize = 8.0;
    button->setFocusPolicy(Qt::NoFocus);
    place(button, name, placement);
    return button;
}

QFrame* Window1::addSeparator(const char* name, const Placement& placement) {
    auto* separator = new QFrame(content_);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    place(separator, name, placement);
    return separator;
}

QComboBox* Window1::addFilterComboBox(const char* name, const Placement& placement, const QStringList& choices) {
    auto* box = new QComboBox(content_);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    setUpChoices(box, choices);
    place(box, name, placement);
    return box;
}

void Window1::setUpChoices(QComboBox* box, const QStringList& choices) {
    box->setCompleter(nullptr);
    box->setFont(ControlLook::systemFont(0, false));
    box->addItems(choices);
    box->setCurrentIndex(0);
}
