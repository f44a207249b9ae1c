/*
 * Installs itself as an application-wide event filter for its lifetime, swallowing input events
 * and passing every other event on.
 */
#include "platform/ui/InputBlock.h"

#include <QCoreApplication>
#include <QEvent>

InputBlock::InputBlock(QObject* parent) : QObject(parent) { QCoreApplication::instance()->installEventFilter(this); }

InputBlock::~InputBlock() {
    // Checks that an application still exists before removing the filter, since none may be left
    // at destruction.
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool InputBlock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Returning true stops the event here, so the watched object never receives it.
        return true;
    default:
        // Every other event goes to the base filter, which lets it through.
        return QObject::eventFilter(watched, event);
    }
}
