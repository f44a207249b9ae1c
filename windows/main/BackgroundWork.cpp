#include "windows/main/BackgroundWork.h"

#include "platform/ui/HandlerBoundary.h"

#include <QCoreApplication>
#include <QEvent>

#include <stdexcept>
#include <utility>

BackgroundWork::~BackgroundWork() {
    if (thread_.joinable()) thread_.join();
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void BackgroundWork::start(std::function<void()> work, std::function<void()> then) {
    if (running()) throw std::logic_error("A command's work was started while another one was still running.");
    then_ = std::move(then);
    QCoreApplication::instance()->installEventFilter(this);
    thread_ = std::thread([this, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Delivered on the user-interface thread, or dropped with this object.
        QMetaObject::invokeMethod(this, [this, failure] { finish(failure); }, Qt::QueuedConnection);
    });
}

void BackgroundWork::finish(const std::exception_ptr& failure) {
    thread_.join();
    QCoreApplication::instance()->removeEventFilter(this);
    // What follows may start the next step.
    const std::function<void()> then = std::exchange(then_, {});
    ui::atHandlerBoundary([&] {
        if (failure) std::rethrow_exception(failure);
        then();
    });
}

bool BackgroundWork::eventFilter(QObject* watched, QEvent* event) {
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
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
