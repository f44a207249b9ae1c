/*
 * Polls every 10 ms, from a timer parented to the application, for the active modal dialog, and
 * tells the printer dialog apart by its type.
 */
#include "tests/support/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPrintDialog>

namespace ModalDialogs {

QPointer<QTimer> whenShown(const std::function<bool(QWidget&)>& matches, const DialogAction& act) {
    auto* poll = new QTimer(QApplication::instance());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, matches, act] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !matches(*modal)) return;
        // Stopped before acting, so a nested event loop run inside act cannot make it fire again.
        poll->stop();
        poll->deleteLater();
        act(*modal);
    });
    poll->start();
    return poll;
}

bool isPrintDialog(QWidget& widget) { return qobject_cast<QPrintDialog*>(&widget) != nullptr; }

}  // namespace ModalDialogs
