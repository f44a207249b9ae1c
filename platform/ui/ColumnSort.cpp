#include "platform/ui/ColumnSort.h"

#include "platform/ui/HandlerBoundary.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <numeric>

ColumnSort::ColumnSort(CompactTableModel& model, QObject* parent) : QObject(parent), model_(model) {}

void ColumnSort::sort(int column, bool ascending) {
    job_.stop();
    column_ = column;
    ascending_ = ascending;
    if (model_.rowCount() < kRowsSortedInPlace) {
        model_.reorder(sortedOrder(model_.snapshot(), column, ascending));
        emit finished();
        return;
    }
    struct Sorted {
        std::vector<int> order;
        std::shared_ptr<const CompactTableModel::Snapshot::Rows> rows;
    };
    // The snapshot is the work's, and goes on this thread once the job is joined: until then the
    // model changes its rows only as a copy.
    job_.start(
        [rows = model_.snapshot(), column, ascending](const JobContext& job) {
            Sorted sorted;
            sorted.order = sortedOrder(rows, column, ascending, &job);
            sorted.rows = rows.reordered(sorted.order);
            return sorted;
        },
        [this, from = model_.snapshot()](JobEnd<Sorted> end) mutable {
            ui::atHandlerBoundary([&] {
                Sorted sorted = end.take();
                const bool adopted = model_.adoptOrder(from, sorted.order, std::move(sorted.rows));
                from = {};  // the model alone holds its rows again
                // Rows that changed meanwhile are sorted again.
                if (!adopted) return sort(column_, ascending_);
                emit finished();
            });
        });
}

int ColumnSort::compare(QByteArrayView a, QByteArrayView b) {
    // ASCII letters fold as QString folds them; from the first other byte on, QString decides.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x | y) & 0x80)
            return QString::compare(QString::fromUtf8(a.sliced(i)), QString::fromUtf8(b.sliced(i)),
                                    Qt::CaseInsensitive);
        const int fx = x >= 'A' && x <= 'Z' ? x + 32 : x, fy = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (fx != fy) return fx < fy ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::optional<double> ColumnSort::number(QByteArrayView text) {
    // A whole cell of plain decimal digits, with a sign and a fraction at most, as the list shows amounts.
    if (text.isEmpty()) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::vector<int> ColumnSort::sortedOrder(const CompactTableModel::Snapshot& rows, int column, bool ascending,
                                         const JobContext* job) {
    std::vector<QByteArrayView> cells;
    // Numbers sort by their value, before any text: 9 before 10, where text order puts "10" first.
    std::vector<std::optional<double>> numbers;
    cells.reserve(size_t(rows.rowCount()));
    numbers.reserve(size_t(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        cells.push_back(rows.cell(row, column));
        numbers.push_back(number(cells.back()));
    }
    std::vector<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    unsigned comparisons = 0;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (job && ++comparisons % 4096 == 0) job->checkCancelled();
        const std::optional<double>& x = numbers[size_t(a)];
        const std::optional<double>& y = numbers[size_t(b)];
        int result;
        if (x && y)
            result = *x < *y ? -1 : *y < *x ? 1 : 0;
        else if (x || y)
            result = x ? -1 : 1;
        else
            result = compare(cells[size_t(a)], cells[size_t(b)]);
        return ascending ? result < 0 : result > 0;
    });
    return order;
}
