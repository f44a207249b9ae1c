#include "platform/ui/ColumnSort.h"

#include "platform/Exceptions.h"
#include "platform/JobThreads.h"
#include "platform/PackedText.h"
#include "platform/ShownNumber.h"
#include "platform/ui/HandlerBoundary.h"

#include <QString>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <optional>
#include <span>
#include <utility>
#include <vector>

ColumnSort::ColumnSort(CompactTableModel& model, QObject* parent) : QObject(parent), model_(model) {}

void ColumnSort::sort(int column, bool ascending) {
    job_.stop();
    column_ = column;
    ascending_ = ascending;
    if (model_.rowCount() < kRowsCountedInPlace) {
        const CompactTableModel::Snapshot rows = model_.snapshot();
        std::optional<CompactTableModel::Snapshot::Reordering> order;
        if (model_.rowCount() < kRowsSortedInPlace)
            order = sorted(rows, column, ascending);
        else
            order = sortedByCounting(rows, column, ascending);
        if (order) {
            model_.adoptOrder(rows, std::move(*order));
            emit finished();
            return;
        }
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
                // The rows as they stood go on a job thread: given back here, their pages would
                // make the window wait until every processor has forgotten them.
                JobThreads::letGo(std::make_shared<const CompactTableModel::Snapshot>(std::exchange(from, {})));
                // Rows that changed meanwhile are sorted again.
                if (!adopted) return sort(column_, ascending_);
                emit finished();
            });
        });
}

int ColumnSort::compare(QByteArrayView a, QByteArrayView b) {
    // ASCII letters fold as QString folds them; from the first other byte on, QString decides.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    // ASCII bytes alike as they stand are alike folded: they are passed eight at a time, up to the
    // first that differs.
    constexpr quint64 kHighBits = 0x8080808080808080u;
    for (quint64 x, y; i + 8 <= common; i += 8) {
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x == y && !(x & kHighBits)) continue;
        if constexpr (std::endian::native == std::endian::little) {
            if (x != y) {
                const int alike = std::countr_zero(x ^ y) / 8;
                const quint64 upToIt = alike == 7 ? ~quint64(0) : (quint64(1) << (8 * (alike + 1))) - 1;
                if (!((x | y) & kHighBits & upToIt)) i += alike;
            }
        }
        break;
    }
    for (; i < common; ++i) {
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

// Rows whose texts are fetched ahead of their reading.
constexpr int kRowsAhead = 16;

// The distinct texts of a column that has few (measurement types, activities), each found by a
// glance at a small table of them, and their ranks in the order of the column's words.
class DistinctWords {
public:
    static constexpr size_t kMost = 64;

    // The index of a text already seen, or none.
    std::optional<quint32> find(QByteArrayView word) {
        // Rows of one kind often follow one another.
        if (last_ < words_.size() && words_[last_] == word) return quint32(last_);
        for (size_t slot = slotOf(word);; slot = (slot + 1) % kSlots) {
            if (slots_[slot] == 0) return std::nullopt;
            if (words_[slots_[slot] - 1u] == word) return quint32(last_ = slots_[slot] - 1u);
        }
    }
    // The index of a text not seen before, now added; none once there would be too many.
    std::optional<quint32> add(QByteArrayView word) {
        if (words_.size() == kMost) return std::nullopt;
        size_t slot = slotOf(word);
        while (slots_[slot] != 0) slot = (slot + 1) % kSlots;
        words_.push_back(word);
        slots_[slot] = quint8(words_.size());
        return quint32(last_ = words_.size() - 1);
    }
    // The index of a text, a new one added; none once there would be too many.
    std::optional<quint32> indexOf(QByteArrayView word) {
        const std::optional<quint32> found = find(word);
        return found ? found : add(word);
    }
    // Each text's rank among them, by ColumnSort::compare, the first 0: texts that compare equal (in
    // another case) share a rank, so that their rows keep their order.
    std::vector<quint32> ranks() const {
        std::vector<quint32> order(words_.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](quint32 a, quint32 b) { return ColumnSort::compare(words_[a], words_[b]) < 0; });
        std::vector<quint32> rank(words_.size());
        for (size_t i = 0, next = 0; i < order.size(); ++i) {
            if (i > 0 && ColumnSort::compare(words_[order[i - 1]], words_[order[i]]) != 0) ++next;
            rank[order[i]] = quint32(next);
        }
        return rank;
    }

private:
    static constexpr size_t kSlots = 2 * kMost;  // never more than half full
    static size_t slotOf(QByteArrayView word) { return qHash(word) % kSlots; }

    std::vector<QByteArrayView> words_;  // valid while the snapshot is held
    std::array<quint8, kSlots> slots_{};  // the index of the text there and 1, or 0
    size_t last_ = 0;
};

// `Bytes` bytes of a word from `depth` on as ColumnSort::compare orders them, the first the
// highest, ASCII letters folded, with zeros past the word's end; nothing when a byte past ASCII
// is among them, whose order only the whole text tells.
template <typename Bytes>
Q_ALWAYS_INLINE std::optional<Bytes> wordBytes(QByteArrayView word, qsizetype depth) {
    Bytes bytes;
    if (word.size() - depth >= qsizetype(sizeof bytes)) {
        bytes = qFromBigEndian<Bytes>(word.data() + depth);
    } else {
        uchar end[sizeof bytes] = {};
        if (depth < word.size()) std::memcpy(end, word.data() + depth, size_t(word.size() - depth));
        bytes = qFromBigEndian<Bytes>(end);
    }
    constexpr Bytes kEach = Bytes(~Bytes(0)) / 0xff, kHighBits = kEach * 0x80;
    if (bytes & kHighBits) return std::nullopt;
    // Below 0x80, a byte plus 0x80 - 'A' reaches the high bit from 'A' on, plus 0x80 - 'Z' - 1 past
    // 'Z'; no byte carries into the next.
    const Bytes upper = (bytes + kEach * (0x80 - 'A')) & ~(bytes + kEach * (0x80 - 'Z' - 1)) & kHighBits;
    return bytes + (upper >> 2);
}

// A word's text with its first sixteen bytes as ColumnSort::compare orders them, where they are
// ASCII: they tell most words apart without comparing their texts.
struct LeadingBytes {
    QByteArrayView text;
    quint64 high = 0, low = 0;
    bool ascii = false;

    explicit LeadingBytes(QByteArrayView word) : text(word) {
        const std::optional<quint64> first = wordBytes<quint64>(word, 0);
        const std::optional<quint64> second = first ? wordBytes<quint64>(word, 8) : std::nullopt;
        if (!second) return;
        high = *first;
        low = *second;
        ascii = true;
    }
    // Whether both words' leading bytes are ASCII and differ there, which then orders them.
    bool tellsApart(const LeadingBytes& other) const {
        return ascii && other.ascii && (high != other.high || low != other.low);
    }
    bool below(const LeadingBytes& other) const { return high != other.high ? high < other.high : low < other.low; }
};

// One sort of a snapshot's rows by a column, in three steps: each row gets its entry; the entries
// are sorted by their groups, keys and rows, which needs no text (or, where a word's first bytes
// are past ASCII, by whole texts); then each run of entries with the same key is put in full order.
class Sorting {
public:
    using Rows = CompactTableModel::Snapshot;

    Sorting(const Rows& rows, int column, bool ascending, const JobContext* job)
        : rows_(rows), column_(column), ascending_(ascending), job_(job), numbersGroup_(ascending ? 0 : 1),
          wordsGroup_(ascending ? 1 : 0) {}

    PageArray<SortEntry> entries();
    void sort(PageArray<SortEntry>& entries);

private:
    // Numbers, and words when sorted by keys alone, that share their keys: in full order.
    void orderRuns(PageArray<SortEntry>& entries, bool words);
    void orderNumbers(SortEntry* first, SortEntry* last, quint32 flags);
    void orderWords(SortEntry* first, SortEntry* last);

    quint32 inDirection(quint32 key) const { return ascending_ ? key : ~key; }
    QByteArrayView cellOf(const SortEntry& entry) const { return rows_.cell(int(rowOf(entry)), column_); }
    void fetchAhead(const SortEntry* entry, const SortEntry* last) const {
        if (last - entry > kRowsAhead) rows_.fetchAhead(int(rowOf(entry[kRowsAhead])));
    }
    // A job's sort stops at its next few thousand comparisons once the job is cancelled.
    void tick() {
        if (job_ && ++ticks_ % 4096 == 0) job_->checkCancelled();
    }
    // The texts of two entries, read when an order needs them.
    auto textsOf(const SortEntry& a, const SortEntry& b) const {
        return [this, &a, &b] { return std::pair{cellOf(a), cellOf(b)}; };
    }
    // The full order: every two rows differ, by their rows at least, and equal cells keep their order.
    // Numbers of the same key go by their rows here; their runs are put in full order afterwards.
    bool before(const SortEntry& a, const SortEntry& b) { return before(a, b, textsOf(a, b)); }
    // The same, `texts()` giving the entries' texts when the order needs them.
    template <typename Texts>
    bool before(const SortEntry& a, const SortEntry& b, Texts texts);
    // The full order of two entries of a column of words, by their groups and then their leading
    // bytes where those tell them apart, else their texts; their keys are not looked at.
    bool wordsBefore(const SortEntry& a, const SortEntry& b, const LeadingBytes& leadA, const LeadingBytes& leadB);
    // Two words in a run whose words agree in their first bytes: by their whole texts.
    bool wordBefore(const SortEntry& a, const SortEntry& b) { return wordBefore(a, b, textsOf(a, b)); }
    template <typename Texts>
    bool wordBefore(const SortEntry& a, const SortEntry& b, Texts texts);
    // By keys and rows alone: the full order where every word's key is its first bytes.
    bool byKeys(const SortEntry& a, const SortEntry& b) {
        tick();
        return keyOrderOf(a) < keyOrderOf(b);
    }
    // The group, key and row of an entry as one number, in their order.
    static quint64 keyOrderOf(const SortEntry& entry) {
        return quint64(groupOf(entry)) << 60 | quint64(entry.key) << kRowBits | rowOf(entry);
    }
    // A word's entry keyed by its first bytes.
    SortEntry wordEntry(QByteArrayView word, int row);
    // Gives the words keyed by their texts' indexes the ranks of their texts as keys.
    void rankWords(PageArray<SortEntry>& entries);
    // Puts the entries in the order of their groups, keys and rows by counting them, when they have
    // few distinct keys (ranked words, the years of dates); false, and nothing changes, when many.
    bool sortByCounting(SortEntry* first, SortEntry* last);
    // Where each run of entries already in full order begins, the end last; nothing once there are
    // more than kMostMergedRuns runs. One run: the entries are in order.
    std::optional<std::vector<SortEntry*>> orderedRuns(SortEntry* first, SortEntry* last);
    // Puts runs of entries, each in full order, in full order by merging them: each entry then
    // names its row by its key and its row alike.
    void mergeRuns(const std::vector<SortEntry*>& runs);
    // Moves each entry to the place its key names, in the entries' own room.
    void moveToTheirPlaces(SortEntry* first, SortEntry* last);

    // Runs of words this short, or that agree in this many first bytes, are ordered by whole texts.
    static constexpr ptrdiff_t kFewWords = 8;
    static constexpr qsizetype kDeepestKey = 64;

    const Rows& rows_;
    const int column_;
    const bool ascending_;
    const JobContext* const job_;
    const quint32 numbersGroup_, wordsGroup_;
    unsigned ticks_ = 0;
    bool wordsByKeys_ = true;  // no word has a byte past ASCII among its first four
    static constexpr size_t kMostBuckets = 1024;
    static constexpr ptrdiff_t kFewestCounted = 256;
    static constexpr size_t kMostMergedRuns = 64;
    bool numbers_ = false;  // some cell is a number, which `before` leaves in order of its key alone
    bool ranked_ = true;
    // While a column has at most DistinctWords::kMost distinct words, each word's key is the rank of
    // its text among them: their order is known without reading a text again.
    DistinctWords distinct_;
};

SortEntry Sorting::wordEntry(QByteArrayView word, int row) {
    const std::optional<quint32> prefix = wordBytes<quint32>(word, 0);
    wordsByKeys_ = wordsByKeys_ && prefix;
    return {inDirection(prefix.value_or(0)), wordsGroup_ << kGroupShift | (prefix ? 0 : kKeyIsPart) | quint32(row)};
}

void Sorting::rankWords(PageArray<SortEntry>& entries) {
    const std::vector<quint32> rank = distinct_.ranks();
    for (SortEntry& entry : entries)
        if (groupOf(entry) == wordsGroup_) entry.key = inDirection(rank[entry.key]);
}

bool Sorting::sortByCounting(SortEntry* first, SortEntry* last) {
    // A few entries sort faster by comparing them.
    if (last - first < kFewestCounted) return false;
    // The distinct groups and keys, each found by a glance at a table twice as large as they may be
    // many (a key found by halves among them cost two guesses the processor missed); none once
    // they are too many to count.
    const auto bucketKeyOf = [](const SortEntry& entry) { return quint64(groupOf(entry)) << 32 | entry.key; };
    const size_t places = std::bit_ceil(std::min(2 * kMostBuckets, 2 * size_t(last - first)));
    const int shift = 64 - std::countr_zero(places);
    std::vector<quint64> keys;          // as first met
    std::vector<quint16> taken(places);   // the index of the key there and 1, or 0
    const auto indexOf = [&](quint64 key) -> size_t {
        for (size_t at = size_t((key * 0x9e3779b97f4a7c15u) >> shift);; at = (at + 1) & (places - 1)) {
            if (taken[at] == 0 || keys[taken[at] - 1u] == key) return at;
        }
    };
    quint64 previous = ~quint64(0);
    for (const SortEntry& entry : std::span(first, last)) {
        const quint64 key = bucketKeyOf(entry);
        if (key == previous) continue;
        previous = key;
        const size_t at = indexOf(key);
        if (taken[at] != 0) continue;
        if (keys.size() == kMostBuckets) return false;
        keys.push_back(key);
        taken[at] = quint16(keys.size());
    }
    if (job_) job_->checkCancelled();
    // The buckets in the order of their keys, and each key's bucket.
    std::vector<quint64> buckets(keys);
    std::sort(buckets.begin(), buckets.end());
    std::vector<quint32> bucketOf(keys.size());
    for (size_t b = 0; b < buckets.size(); ++b) bucketOf[taken[indexOf(buckets[b])] - 1u] = quint32(b);
    // Each entry's bucket stands in its key while it is counted; then its place, after the entries
    // before it in its bucket, so that equal keys keep the order of their rows.
    std::vector<size_t> starts(buckets.size() + 1, 0);
    quint64 previousKey = ~quint64(0);
    quint32 bucket = 0;
    for (SortEntry& entry : std::span(first, last)) {
        const quint64 key = bucketKeyOf(entry);
        if (key != previousKey) bucket = bucketOf[taken[indexOf(key)] - 1u];
        previousKey = key;
        entry.key = bucket;
        ++starts[bucket + 1];
    }
    for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    for (SortEntry& entry : std::span(first, last)) entry.key = quint32(next[entry.key]++);
    moveToTheirPlaces(first, last);
    // The keys again, bucket by bucket.
    for (size_t b = 0; b < buckets.size(); ++b)
        for (size_t i = starts[b]; i < starts[b + 1]; ++i) first[i].key = quint32(buckets[b]);
    return true;
}

void Sorting::moveToTheirPlaces(SortEntry* first, SortEntry* last) {
    // Each entry is swapped into its place in turn.
    for (size_t i = 0; i < size_t(last - first); ++i) {
        if (job_ && i % 65536 == 0) job_->checkCancelled();
        while (first[i].key != i) std::swap(first[i], first[first[i].key]);
    }
}

std::optional<std::vector<SortEntry*>> Sorting::orderedRuns(SortEntry* first, SortEntry* last) {
    std::vector<SortEntry*> runs{first};
    if (first == last) return runs;
    // Each text is read once, for the two neighbours it stands between.
    LeadingBytes lead(cellOf(*first));
    for (SortEntry* entry = first + 1; entry != last; ++entry) {
        fetchAhead(entry, last);
        const LeadingBytes previous = std::exchange(lead, LeadingBytes(cellOf(*entry)));
        if (!wordsBefore(*entry, entry[-1], lead, previous)) continue;
        if (runs.size() == kMostMergedRuns) return std::nullopt;
        runs.push_back(entry);
    }
    runs.push_back(last);
    return runs;
}

void Sorting::mergeRuns(const std::vector<SortEntry*>& runs) {
    // A tournament of the runs' first entries not yet taken: each node above them holds the run
    // that lost there, the root's winner is next. Taking it plays its run's next entry up its path
    // alone. The row taken goes into the key of the entry where it belongs, which no comparison
    // reads: every entry stays where it is until all are taken, and none is moved.
    const size_t count = runs.size() - 1;
    std::vector<SortEntry*> heads(runs.begin(), runs.end() - 1);
    std::vector<LeadingBytes> leads;  // of the heads
    for (size_t run = 0; run < count; ++run) leads.emplace_back(cellOf(*heads[run]));
    const auto wins = [&](size_t a, size_t b) {
        if (heads[a] == runs[a + 1]) return false;
        if (heads[b] == runs[b + 1]) return true;
        return wordsBefore(*heads[a], *heads[b], leads[a], leads[b]);
    };
    std::vector<size_t> losers(count), winners(2 * count);
    for (size_t run = 0; run < count; ++run) winners[count + run] = run;
    for (size_t node = count - 1; node >= 1; --node) {
        const size_t left = winners[2 * node], right = winners[2 * node + 1];
        const bool leftWins = wins(left, right);
        winners[node] = leftWins ? left : right;
        losers[node] = leftWins ? right : left;
    }
    size_t winner = winners[1];
    SortEntry* const first = runs.front();
    const std::span merged(first, runs.back());
    for (SortEntry& place : merged) {
        fetchAhead(heads[winner], runs[winner + 1]);
        place.key = rowOf(*heads[winner]++);
        if (heads[winner] != runs[winner + 1]) leads[winner] = LeadingBytes(cellOf(*heads[winner]));
        for (size_t node = (count + winner) / 2; node >= 1; node /= 2)
            if (wins(losers[node], winner)) std::swap(losers[node], winner);
    }
    for (SortEntry& entry : merged) entry.flagsAndRow = entry.key;
}

PageArray<SortEntry> Sorting::entries() {
    PageArray<SortEntry> entries(size_t(rows_.rowCount()));
    for (int row = 0; row < rows_.rowCount(); ++row) {
        if (job_ && row % 65536 == 0) job_->checkCancelled();
        if (row + kRowsAhead < rows_.rowCount()) rows_.fetchAhead(row + kRowsAhead);
        const QByteArrayView cell = rows_.cell(row, column_);
        const std::optional<ShownNumber> number = ShownNumber::read(cell);
        SortEntry& entry = entries[size_t(row)];
        if (cell.isEmpty() || (number && number->isNaN())) {
            entry = {0, kLastGroup << kGroupShift | quint32(row)};
        } else if (number) {
            numbers_ = true;
            const quint64 bits = orderedBits(number->value());
            entry = {inDirection(quint32(bits >> 32)), numbersGroup_ << kGroupShift |
                                                           (quint32(bits) ? kKeyIsPart : 0) |
                                                           (number->ownsItsValue() ? 0 : kValueShared) | quint32(row)};
        } else if (const std::optional<quint32> index = ranked_ ? distinct_.indexOf(cell) : std::nullopt) {
            entry = {*index, wordsGroup_ << kGroupShift | quint32(row)};
        } else {
            if (ranked_) {
                // Too many distinct words: the words before this one are keyed by their first bytes too.
                ranked_ = false;
                for (int earlier = 0; earlier < row; ++earlier)
                    if (groupOf(entries[size_t(earlier)]) == wordsGroup_)
                        entries[size_t(earlier)] = wordEntry(rows_.cell(earlier, column_), earlier);
            }
            entry = wordEntry(cell, row);
        }
    }
    if (ranked_) rankWords(entries);
    return entries;
}

template <typename Texts>
bool Sorting::before(const SortEntry& a, const SortEntry& b, Texts texts) {
    tick();
    const quint32 group = groupOf(a);
    if (group != groupOf(b)) return group < groupOf(b);
    if (group == wordsGroup_) {
        // A key orders two words that differ in it, unless it is only a part of either.
        if (a.key != b.key && !((a.flagsAndRow | b.flagsAndRow) & kKeyIsPart)) return a.key < b.key;
        return wordBefore(a, b, texts);
    }
    if (group == numbersGroup_ && a.key != b.key) return a.key < b.key;
    return rowOf(a) < rowOf(b);
}

Q_ALWAYS_INLINE bool Sorting::wordsBefore(const SortEntry& a, const SortEntry& b, const LeadingBytes& leadA,
                                          const LeadingBytes& leadB) {
    tick();
    const quint32 group = groupOf(a);
    if (group != groupOf(b)) return group < groupOf(b);
    if (group != wordsGroup_) return rowOf(a) < rowOf(b);
    if (leadA.tellsApart(leadB)) return ascending_ ? leadA.below(leadB) : leadB.below(leadA);
    return wordBefore(a, b, [&] { return std::pair{leadA.text, leadB.text}; });
}

template <typename Texts>
bool Sorting::wordBefore(const SortEntry& a, const SortEntry& b, Texts texts) {
    tick();
    const auto [textA, textB] = texts();
    const int order = ColumnSort::compare(textA, textB);
    if (order != 0) return ascending_ ? order < 0 : order > 0;
    return rowOf(a) < rowOf(b);
}

void Sorting::sort(PageArray<SortEntry>& entries) {
    const auto full = [this](const SortEntry& a, const SortEntry& b) { return before(a, b); };
    // Words often stand in a few runs in order already, as each type's dates do in the order of the
    // types: merging the runs reads each text in its run's order. Where numbers are among them, their
    // full order needs more than `before`; ranked words are counted faster. The look for the runs
    // gives up at the first few breaks of rows in the opposite order.
    if (!numbers_ && !ranked_) {
        if (const auto runs = orderedRuns(entries.begin(), entries.end())) {
            if (runs->size() > 2) mergeRuns(*runs);
            return;
        }
    }
    // Rows in the very opposite order (a second click on distinct cells) only turn round: told in one pass.
    const auto notReversed = [&](const SortEntry& upper, const SortEntry& lower) { return !full(lower, upper); };
    bool byKeysAlone = false;
    if (std::adjacent_find(entries.begin(), entries.end(), notReversed) == entries.end()) {
        std::reverse(entries.begin(), entries.end());
        return orderRuns(entries, false);
    }
    if (!std::is_sorted(entries.begin(), entries.end(), full)) {
        // The first bytes of most words, as of dates or of a few names, do not tell them apart: comparing
        // their whole texts would read two texts for almost every comparison.
        byKeysAlone = ranked_ || wordsByKeys_;
        if (!byKeysAlone)
            std::sort(entries.begin(), entries.end(), full);
        else if (!sortByCounting(entries.begin(), entries.end()))
            std::sort(entries.begin(), entries.end(), [this](const SortEntry& a, const SortEntry& b) { return byKeys(a, b); });
    }
    // Ranked words are in full order by their keys.
    orderRuns(entries, byKeysAlone && !ranked_);
}

void Sorting::orderRuns(PageArray<SortEntry>& entries, bool words) {
    for (SortEntry* first = entries.begin(); first != entries.end();) {
        SortEntry* last = first + 1;
        quint32 flags = first->flagsAndRow;
        while (last != entries.end() && groupOf(*last) == groupOf(*first) && last->key == first->key)
            flags |= (last++)->flagsAndRow;
        if (last - first > 1) {
            if (groupOf(*first) == numbersGroup_ && (flags & (kKeyIsPart | kValueShared)))
                orderNumbers(first, last, flags);
            else if (groupOf(*first) == wordsGroup_ && words)
                orderWords(first, last);
        }
        first = last;
    }
}

void Sorting::orderNumbers(SortEntry* first, SortEntry* last, quint32 flags) {
    // Numbers that share the high half of their values: by the low half, then, where two values
    // may differ beyond what a double holds, by their texts read in full.
    if (flags & kKeyIsPart) {
        // Most runs are one value written alike many times: a text like the one before is read once.
        QByteArrayView previous;
        quint32 key = 0;
        for (SortEntry* entry = first; entry != last; ++entry) {
            fetchAhead(entry, last);
            const QByteArrayView cell = cellOf(*entry);
            if (entry == first || cell != previous)
                key = inDirection(quint32(orderedBits(ShownNumber::read(cell)->value())));
            entry->key = key;
            previous = cell;
        }
    }
    std::sort(first, last, [&](const SortEntry& a, const SortEntry& b) {
        tick();
        if (a.key != b.key) return a.key < b.key;
        if ((a.flagsAndRow | b.flagsAndRow) & kValueShared) {
            const int order = ShownNumber::compare(*ShownNumber::read(cellOf(a)), *ShownNumber::read(cellOf(b)));
            if (order != 0) return ascending_ ? order < 0 : order > 0;
        }
        return rowOf(a) < rowOf(b);
    });
}

void Sorting::orderWords(SortEntry* first, SortEntry* last) {
    // Each run's words agree, folded, in their first `depth` bytes and stand in the order of their
    // rows: the next four bytes of each become its key, and the entries that share those go on to
    // the next. A text is read once for each four bytes of it that order it, not for each comparison.
    struct Run {
        SortEntry* first;
        SortEntry* last;
        qsizetype depth;
    };
    std::vector<Run> runs{{first, last, 4}};
    const auto byKeyAndRow = [this](const SortEntry& a, const SortEntry& b) {
        tick();
        return a.key != b.key ? a.key < b.key : rowOf(a) < rowOf(b);
    };
    const auto byWords = [this](const SortEntry& a, const SortEntry& b) { return wordBefore(a, b); };
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        if (run.last - run.first <= kFewWords || run.depth >= kDeepestKey) {
            std::sort(run.first, run.last, byWords);
            continue;
        }
        // Rows often stand in the order of their words already (dates in the order they were
        // written): one look at each neighbour tells, reading the texts in the order they lie.
        if (std::is_sorted(run.first, run.last, byWords)) continue;
        bool longer = false, keyed = true;
        for (SortEntry* entry = run.first; keyed && entry != run.last; ++entry) {
            tick();
            fetchAhead(entry, run.last);
            const QByteArrayView cell = cellOf(*entry);
            const std::optional<quint32> bytes = wordBytes<quint32>(cell, run.depth);
            keyed = bytes.has_value();
            entry->key = inDirection(bytes.value_or(0));
            longer = longer || cell.size() > run.depth + 4;
        }
        if (!keyed) {
            // A byte past ASCII: only whole texts order this run.
            std::sort(run.first, run.last, byWords);
            continue;
        }
        if (!std::is_sorted(run.first, run.last, byKeyAndRow) && !sortByCounting(run.first, run.last))
            std::sort(run.first, run.last, byKeyAndRow);
        for (SortEntry* from = run.first; from != run.last;) {
            SortEntry* to = from + 1;
            while (to != run.last && to->key == from->key) ++to;
            if (to - from > 1) {
                if (longer) {
                    runs.push_back({from, to, run.depth + 4});
                } else {
                    // Every word ends here: words that agree but for zero bytes go by their lengths.
                    for (SortEntry* entry = from; entry != to; ++entry)
                        entry->key = inDirection(quint32(cellOf(*entry).size()));
                    if (!std::is_sorted(from, to, byKeyAndRow)) std::sort(from, to, byKeyAndRow);
                }
            }
            from = to;
        }
    }
}

}  // namespace

CompactTableModel::Snapshot::Reordering ColumnSort::sorted(const CompactTableModel::Snapshot& rows, int column,
                                                           bool ascending, const JobContext* job) {
    if (quint32(rows.rowCount()) > kRowMask)
        throw OutOfBoundsException(QStringLiteral("The list has too many rows to sort."));
    if (std::optional<CompactTableModel::Snapshot::Reordering> counted = sortedByCounting(rows, column, ascending, job))
        return std::move(*counted);
    Sorting sorting(rows, column, ascending, job);
    PageArray<SortEntry> entries = sorting.entries();
    sorting.sort(entries);
    if (job) job->checkCancelled();
    return rows.reorderedInPlace(std::move(entries), [](const SortEntry& entry) { return rowOf(entry); });
}

std::optional<CompactTableModel::Snapshot::Reordering> ColumnSort::sortedByCounting(
    const CompactTableModel::Snapshot& rows, int column, bool ascending, const JobContext* job) {
    const size_t count = size_t(rows.rowCount());
    // Each row's word's index among the distinct words, or kNoValue; then its place among the ranks.
    constexpr quint8 kNoValue = DistinctWords::kMost;
    PageArray<quint8> buckets;
    quint8* const bucket = buckets.extendBy(count);
    DistinctWords words;
    for (size_t row = 0; row < count; ++row) {
        if (job && row % 65536 == 0) job->checkCancelled();
        if (row + kRowsAhead < count) rows.fetchAhead(int(row + kRowsAhead));
        const QByteArrayView cell = rows.cell(int(row), column);
        std::optional<quint32> index = words.find(cell);
        if (!index) {
            const std::optional<ShownNumber> number = cell.isEmpty() ? std::nullopt : ShownNumber::read(cell);
            if (cell.isEmpty() || (number && number->isNaN())) {
                bucket[row] = kNoValue;
                continue;
            }
            if (number || !(index = words.add(cell))) return std::nullopt;
        }
        bucket[row] = quint8(*index);
    }
    const std::vector<quint32> rank = words.ranks();
    const size_t ranks = rank.empty() ? 0 : *std::max_element(rank.begin(), rank.end()) + 1;
    std::array<quint8, DistinctWords::kMost + 1> placeOf{};  // each index's rank in the order asked for
    for (size_t index = 0; index < rank.size(); ++index)
        placeOf[index] = quint8(ascending ? rank[index] : ranks - 1 - rank[index]);
    placeOf[kNoValue] = quint8(ranks);
    std::array<size_t, DistinctWords::kMost + 2> next{};  // counted, then where the next row of each rank goes
    for (size_t row = 0; row < count; ++row) ++next[(bucket[row] = placeOf[bucket[row]]) + 1];
    for (size_t place = 1; place < next.size(); ++place) next[place] += next[place - 1];
    if (job) job->checkCancelled();
    return rows.reorderedTo([&](size_t row) { return next[bucket[row]]++; });
}
