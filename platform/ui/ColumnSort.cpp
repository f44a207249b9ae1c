#include "platform/ui/ColumnSort.h"

#include "platform/Exceptions.h"
#include "platform/PackedText.h"
#include "platform/ShownNumber.h"
#include "platform/ui/HandlerBoundary.h"

#include <QString>
#include <algorithm>
#include <cstring>

ColumnSort::ColumnSort(CompactTableModel& model, QObject* parent) : QObject(parent), model_(model) {}

void ColumnSort::sort(int column, bool ascending) {
    job_.stop();
    column_ = column;
    ascending_ = ascending;
    if (model_.rowCount() < kRowsSortedInPlace) {
        const CompactTableModel::Snapshot rows = model_.snapshot();
        model_.adoptOrder(rows, rows.reordered(sortedOrder(rows, column, ascending)));
        emit finished();
        return;
    }
    // The snapshot is the work's, and goes on this thread once the job is joined: until then the
    // model changes its rows only as a copy.
    job_.start(
        [rows = model_.snapshot(), column, ascending](const JobContext& job) {
            return rows.reordered(sortedOrder(rows, column, ascending, &job));
        },
        [this, from = model_.snapshot()](JobEnd<CompactTableModel::Snapshot::Reordering> end) mutable {
            ui::atHandlerBoundary([&] {
                const bool adopted = model_.adoptOrder(from, end.take());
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

namespace {

// How a cell is ordered: its group first, then its key within the group, then its row.
// Twelve bytes, so that a million rows sort in little memory.
#pragma pack(push, 4)
struct SortEntry {
    quint64 key;   // a number's value as bits in order, or where a word's packed text begins
    quint32 groupAndRow;  // the group, whether a number's value is its own, and the row
};
#pragma pack(pop)
static_assert(sizeof(SortEntry) == 12);

constexpr quint32 kRowBits = 29;
constexpr quint32 kRowMask = (1u << kRowBits) - 1;
constexpr quint32 kValueShared = 1u << kRowBits;  // another number may have the same value
constexpr quint32 kGroupShift = kRowBits + 1;
constexpr quint32 kLastGroup = 2;  // cells with no value to order by: empty ones and NaN

// The bits of a double, in the order of the values: negative numbers below positive ones.
quint64 orderedBits(double value) {
    if (value == 0) value = 0;  // -0 is 0
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits >> 63 ? ~bits : bits | (quint64(1) << 63);
}

}  // namespace

PageArray<int> ColumnSort::sortedOrder(const CompactTableModel::Snapshot& rows, int column, bool ascending,
                                         const JobContext* job) {
    if (quint32(rows.rowCount()) > kRowMask)
        throw OutOfBoundsException(QStringLiteral("The list has too many rows to sort."));
    const quint32 numbersGroup = ascending ? 0 : 1, wordsGroup = ascending ? 1 : 0;
    PageArray<SortEntry> entries(size_t(rows.rowCount()));
    constexpr int kRowsAhead = 16;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (job && row % 65536 == 0) job->checkCancelled();
        if (row + kRowsAhead < rows.rowCount()) rows.fetchAhead(row + kRowsAhead);
        const char* const place = rows.packedCell(row, column);
        const QByteArrayView cell = PackedText::cell(place, 0);
        const std::optional<ShownNumber> number = ShownNumber::read(cell);
        SortEntry& entry = entries[size_t(row)];
        if (cell.isEmpty() || (number && number->isNaN())) {
            entry = {0, kLastGroup << kGroupShift | quint32(row)};
        } else if (number) {
            // Descending, the keys run the other way round.
            const quint64 key = orderedBits(number->value());
            entry = {ascending ? key : ~key,
                     numbersGroup << kGroupShift | (number->ownsItsValue() ? 0 : kValueShared) | quint32(row)};
        } else {
            entry = {quint64(quintptr(place)), wordsGroup << kGroupShift | quint32(row)};
        }
    }
    const int direction = ascending ? 1 : -1;
    // Two numbers of the same value that may differ beyond it are read again, in full.
    const auto exactOrder = [&](quint32 a, quint32 b) {
        const QByteArrayView x = rows.cell(int(a), column), y = rows.cell(int(b), column);
        return ShownNumber::compare(*ShownNumber::read(x), *ShownNumber::read(y));
    };
    const auto word = [](quint64 key) { return PackedText::cell(reinterpret_cast<const char*>(quintptr(key)), 0); };
    unsigned comparisons = 0;
    // Every two rows differ, by their rows at least: the order is total, and equal cells keep theirs.
    const auto before = [&](const SortEntry& a, const SortEntry& b) {
        if (job && ++comparisons % 4096 == 0) job->checkCancelled();
        const quint32 group = a.groupAndRow >> kGroupShift;
        if (group != b.groupAndRow >> kGroupShift) return group < b.groupAndRow >> kGroupShift;
        int order = 0;
        if (group == wordsGroup) {
            order = direction * compare(word(a.key), word(b.key));
        } else if (group == numbersGroup) {
            if (a.key != b.key) return a.key < b.key;
            if ((a.groupAndRow | b.groupAndRow) & kValueShared)
                order = direction * exactOrder(a.groupAndRow & kRowMask, b.groupAndRow & kRowMask);
        }
        if (order != 0) return order < 0;
        return (a.groupAndRow & kRowMask) < (b.groupAndRow & kRowMask);
    };
    // Rows already in this order need no sort, and rows in the very opposite one (a second click on
    // distinct cells) only turning round: each is told in one pass.
    const auto notReversed = [&](const SortEntry& upper, const SortEntry& lower) { return !before(lower, upper); };
    if (std::adjacent_find(entries.begin(), entries.end(), notReversed) == entries.end())
        std::reverse(entries.begin(), entries.end());
    else if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::sort(entries.begin(), entries.end(), before);
    return std::move(entries).convertedTo<int>(
        [](const SortEntry& entry) { return int(entry.groupAndRow & kRowMask); });
}
