// Sorting the readings list by up to three columns.
#include "windows/main/Window1.h"

#include "formbind/controls/QueryRowsListBox.h"
#include "platform/Exceptions.h"
#include "platform/ui/CompactTableModel.h"

#include <algorithm>
#include <numeric>

namespace {

const QString& cellOf(const Window1::ListRow& row, int key) {
    const auto found = row.constFind(key);
    if (found == row.constEnd()) throw OutOfBoundsException(QStringLiteral("The row has no column %1.").arg(key));
    return *found;
}

}  // namespace

int Window1::CompareRows(const ListRow& row1, const ListRow& row2, int key1, int key2, int key3) const {
    for (const int key : {key1, key2, key3}) {
        const int result = QString::compare(cellOf(row1, key), cellOf(row2, key), Qt::CaseInsensitive);
        if (result != 0) return result;
    }
    return 0;
}

void Window1::SortRows(FormBind::QueryRowsListBox* list, int key1, int key2, int key3) {
    const int rowCount = list->RowCount();
    const int columnCount = list->ColumnCount();
    std::vector<ListRow> rows(static_cast<size_t>(rowCount));
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < columnCount; ++j) rows[size_t(i)].insert(j, list->CellTextAt(i, j));

    // A stable sort keeps equal rows in their order. The rows are moved, not rewritten, so each
    // keeps the key that loading it relies on, and the selected reading is selected again.
    std::vector<int> order(static_cast<size_t>(rowCount));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return CompareRows(rows[size_t(a)], rows[size_t(b)], key1, key2, key3) < 0;
    });
    const int selected = list->SelectedRowIndex();
    list->rowsModel()->reorder(order);
    if (selected >= 0) {
        const int moved = int(std::find(order.begin(), order.end(), selected) - order.begin());
        list->setSelectedRowIndex(moved);
    }
    list->viewport()->update();
}
