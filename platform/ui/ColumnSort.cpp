#include "platform/ui/ColumnSort.h"

#include "platform/Exceptions.h"
#include "platform/PackedText.h"
#include "platform/ShownNumber.h"
#include "platform/ui/HandlerBoundary.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <optional>

ColumnSort::ColumnSort(CompactTableModel& model, QObject* parent) : QObject(parent), model_(model) {}

void ColumnSort::sort(int column, bool ascending) {
    job_.stop();
    column_ = column;
    ascending_ = ascending;
    if (model_.rowCount() < kRowsSortedInPlace) {
        const CompactTableModel::Snapshot rows = model_.snapshot();
        model_.adoptOrder(rows, sorted(rows, column, ascending));
        emit finished();
        return;
    }
    // The snapshot is the work's, and goes on this thread once the job is joined: until then the
    // model changes its rows only as a copy.
    job_.start(
        [rows = model_.snapshot(), column, ascending](const JobContext& job) {
            return sorted(rows, column, ascending, &job);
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

// How a cell is ordered: its group first, then its key within the group, then its row. As large
// as a row of the list, which it becomes once in order: a million rows sort in the room of one
// more copy of their rows.
struct SortEntry {
    quint32 key;  // the high half of a number's value as bits in order, or a word's first bytes
    quint32 flagsAndRow;
};
static_assert(sizeof(SortEntry) == sizeof(PackedRows::Row));

constexpr quint32 kRowBits = 28;
constexpr quint32 kRowMask = (1u << kRowBits) - 1;
// A number whose value has bits past the key; a word whose first bytes do not order it.
constexpr quint32 kKeyIsPart = 1u << kRowBits;
constexpr quint32 kValueShared = 1u << (kRowBits + 1);  // another number may have the same value
constexpr quint32 kGroupShift = kRowBits + 2;
constexpr quint32 kLastGroup = 2;  // cells with no value to order by: empty ones and NaN

quint32 rowOf(const SortEntry& entry) { return entry.flagsAndRow & kRowMask; }
quint32 groupOf(const SortEntry& entry) { return entry.flagsAndRow >> kGroupShift; }

// The bits of a double, in the order of the values: negative numbers below positive ones.
quint64 orderedBits(double value) {
    if (value == 0) value = 0;  // -0 is 0
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits >> 63 ? ~bits : bits | (quint64(1) << 63);
}

// A word's first four bytes as ColumnSort::compare orders them, ASCII letters folded, with
// zeros past a short word's end; nothing when a byte past ASCII is among them, whose order
// only the whole text tells.
std::optional<quint32> wordPrefix(QByteArrayView word) {
    quint32 prefix = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        unsigned char c = i < word.size() ? static_cast<unsigned char>(word[i]) : 0;
        if (c & 0x80) return std::nullopt;
        if (c >= 'A' && c <= 'Z') c += 32;
        prefix = prefix << 8 | c;
    }
    return prefix;
}

}  // namespace

CompactTableModel::Snapshot::Reordering ColumnSort::sorted(const CompactTableModel::Snapshot& rows, int column,
                                                           bool ascending, const JobContext* job) {
    if (quint32(rows.rowCount()) > kRowMask)
        throw OutOfBoundsException(QStringLiteral("The list has too many rows to sort."));
    const quint32 numbersGroup = ascending ? 0 : 1, wordsGroup = ascending ? 1 : 0;
    const auto inDirection = [ascending](quint32 key) { return ascending ? key : ~key; };
    const auto numberOf = [&](quint32 row) { return *ShownNumber::read(rows.cell(int(row), column)); };
    PageArray<SortEntry> entries(size_t(rows.rowCount()));
    constexpr int kRowsAhead = 16;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (job && row % 65536 == 0) job->checkCancelled();
        if (row + kRowsAhead < rows.rowCount()) rows.fetchAhead(row + kRowsAhead);
        const QByteArrayView cell = rows.cell(row, column);
        const std::optional<ShownNumber> number = ShownNumber::read(cell);
        SortEntry& entry = entries[size_t(row)];
        if (cell.isEmpty() || (number && number->isNaN())) {
            entry = {0, kLastGroup << kGroupShift | quint32(row)};
        } else if (number) {
            const quint64 bits = orderedBits(number->value());
            entry = {inDirection(quint32(bits >> 32)), numbersGroup << kGroupShift | (quint32(bits) ? kKeyIsPart : 0) |
                                                           (number->ownsItsValue() ? 0 : kValueShared) | quint32(row)};
        } else {
            const std::optional<quint32> prefix = wordPrefix(cell);
            entry = {inDirection(prefix.value_or(0)), wordsGroup << kGroupShift | (prefix ? 0 : kKeyIsPart) | quint32(row)};
        }
    }
    const int direction = ascending ? 1 : -1;
    unsigned comparisons = 0;
    // Every two rows differ, by their rows at least: the order is total, and equal cells keep theirs.
    // Numbers of the same key go by their rows here; their runs are put in full order afterwards.
    const auto before = [&](const SortEntry& a, const SortEntry& b) {
        if (job && ++comparisons % 4096 == 0) job->checkCancelled();
        const quint32 group = groupOf(a);
        if (group != groupOf(b)) return group < groupOf(b);
        if (group == wordsGroup) {
            // A key orders two words that differ in it, unless it is only a part of either.
            if (a.key != b.key && !((a.flagsAndRow | b.flagsAndRow) & kKeyIsPart)) return a.key < b.key;
            const int order = direction * compare(rows.cell(int(rowOf(a)), column), rows.cell(int(rowOf(b)), column));
            if (order != 0) return order < 0;
        } else if (group == numbersGroup && a.key != b.key) {
            return a.key < b.key;
        }
        return rowOf(a) < rowOf(b);
    };
    // Rows already in this order need no sort, and rows in the very opposite one (a second click on
    // distinct cells) only turning round: each is told in one pass.
    const auto notReversed = [&](const SortEntry& upper, const SortEntry& lower) { return !before(lower, upper); };
    if (std::adjacent_find(entries.begin(), entries.end(), notReversed) == entries.end())
        std::reverse(entries.begin(), entries.end());
    else if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::sort(entries.begin(), entries.end(), before);

    // Numbers that share the high half of their values: by the low half, then, where two values
    // may differ beyond what a double holds, by their texts read in full.
    const auto fullOrder = [&](const SortEntry& a, const SortEntry& b) {
        if (job && ++comparisons % 4096 == 0) job->checkCancelled();
        if (a.key != b.key) return a.key < b.key;
        if ((a.flagsAndRow | b.flagsAndRow) & kValueShared) {
            const int order = direction * ShownNumber::compare(numberOf(rowOf(a)), numberOf(rowOf(b)));
            if (order != 0) return order < 0;
        }
        return rowOf(a) < rowOf(b);
    };
    for (SortEntry* first = entries.begin(); first != entries.end();) {
        SortEntry* last = first + 1;
        quint32 flags = first->flagsAndRow;
        while (last != entries.end() && groupOf(*last) == groupOf(*first) && last->key == first->key)
            flags |= (last++)->flagsAndRow;
        if (groupOf(*first) == numbersGroup && last - first > 1 && (flags & (kKeyIsPart | kValueShared))) {
            if (flags & kKeyIsPart) {
                // Most runs are one value written alike many times: a text like the one before is read once.
                QByteArrayView previous;
                quint32 key = 0;
                for (SortEntry* entry = first; entry != last; ++entry) {
                    if (last - entry > kRowsAhead) rows.fetchAhead(int(rowOf(entry[kRowsAhead])));
                    const QByteArrayView cell = rows.cell(int(rowOf(*entry)), column);
                    if (entry == first || cell != previous)
                        key = inDirection(quint32(orderedBits(ShownNumber::read(cell)->value())));
                    entry->key = key;
                    previous = cell;
                }
            }
            std::sort(first, last, fullOrder);
        }
        first = last;
    }
    if (job) job->checkCancelled();
    return rows.reorderedInPlace(std::move(entries), [](const SortEntry& entry) { return rowOf(entry); });
}
