/*
 * Applies a comma-separated width list to a table's header: each trimmed entry makes its column
 * stretch, take a percentage of the viewport's width, or take a fixed size. The list is applied
 * again whenever the viewport is resized, the model is reset or the header's section count
 * changes, so entries for columns that do not exist yet take effect once those columns appear.
 */
#include "platform/ui/ColumnWidths.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

ColumnWidths::ColumnWidths(QTableView* list, const QString& widths)
    : QObject(list), list_(list), widths_(widths.split(QLatin1Char(','))) {
    for (QString& width : widths_) width = width.trimmed();
    list->viewport()->installEventFilter(this);
    // A reset model resets the header's sections too, so the widths are given again.
    connect(list->model(), &QAbstractItemModel::modelReset, this, &ColumnWidths::apply);
    connect(list->horizontalHeader(), &QHeaderView::sectionCountChanged, this, &ColumnWidths::apply);
    apply();
}

void ColumnWidths::apply() {
    QHeaderView* header = list_->horizontalHeader();
    const int available = list_->viewport()->width();
    // Entries past the header's last column wait, and columns past the last entry are left as the
    // header has them.
    for (int column = 0; column < widths_.size() && column < header->count(); ++column) {
        const QString& width = widths_[column];
        if (width == QLatin1String("*")) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
            continue;
        }
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        if (width.endsWith(QLatin1Char('%')))
            header->resizeSection(column, int(available * width.chopped(1).toDouble() / 100));
        else
            header->resizeSection(column, width.toInt());
    }
}

bool ColumnWidths::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::Resize) apply();
    return QObject::eventFilter(watched, event);
}
