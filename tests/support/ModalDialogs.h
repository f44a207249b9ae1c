#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

class QDialog;
class QWidget;

// Answers Qt's own modal dialogs (the printer dialog, its pages and questions) from a test, as a
// user would.
namespace ModalDialogs {

using DialogAction = std::function<void(QDialog&)>;

// Acts once on the first modal dialog that `matches`, as soon as the event loop shows it. The
// watch ends once it has acted; deleting it ends it before.
QPointer<QTimer> whenShown(const std::function<bool(QWidget&)>& matches, const DialogAction& act);

bool isPrintDialog(QWidget& widget);

}  // namespace ModalDialogs
