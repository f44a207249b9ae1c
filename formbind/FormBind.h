#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class RowSet;

namespace FormBind {

// The template with "<$1>", "<$2>", … replaced by the values in order.
QString LocalizedMessage(const QString& messageTemplate, const QStringList& values = {});

// Texts from the database reach us decoded from UTF-8 already; kept so every
// text shown passes one place that decides its encoding.
QString EncodeUTF8(const QString& text);

// The position of the first column named `name` without regard to case, or 0.
int IndexOf(RowSet& rows, const QString& name);

// Runs the opening of every bound control of a window once, in creation order;
// the window calls it before its own opening.
void OpenControls(QWidget* window);

}  // namespace FormBind
