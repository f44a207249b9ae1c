#pragma once

#include <QObject>
#include <QStringList>

class QTableView;

// Column widths given as a list such as "*,20%,*": a number is a width in
// points, "N%" a share of the list's width, and "*" an equal share of what
// the others leave. The widths follow the list as it is resized.
class ColumnWidths : public QObject {
    Q_OBJECT
public:
    ColumnWidths(QTableView* list, const QString& widths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QTableView* list_;
    QStringList widths_;
};
