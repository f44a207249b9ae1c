#include "platform/db/HandedOverRows.h"

#include <algorithm>
#include <limits>

namespace {

// Ranges added out of order wait this many beyond the joined ones before all are joined again:
// a read in another order than the keys' keeps a bounded share of loose ranges.
constexpr size_t kLooseRanges = 4096;

// Whether a range that ends at `last` takes in `key` without a gap.
bool follows(qint64 last, qint64 key) { return last == std::numeric_limits<qint64>::max() || key <= last + 1; }

}  // namespace

void HandedOverRows::addOther(const std::optional<qint64>& key) {
    if (!key) {
        ++keyless_;
        return;
    }
    ++keyed_;
    ranges_.emplace_back(*key, *key);
    if (ranges_.size() - merged_ > merged_ + kLooseRanges) merge();
}

void HandedOverRows::addRun(qint64 first, qint64 last) {
    add(first);
    // The first key ends the loose range at the back, unless a join of the ranges came between.
    if (last > first && ranges_.size() > merged_ && ranges_.back().second == first) {
        keyed_ += last - first;
        ranges_.back().second = last;
        return;
    }
    for (qint64 key = first; key < last;) add(++key);
}

void HandedOverRows::startPassing() {
    merge();
    keyedToPass_ = keyed_;
    keylessToPass_ = keyless_;
}

bool HandedOverRows::passBy(const std::optional<qint64>& key) {
    if (!key) {
        if (keylessToPass_ == 0) return false;
        --keylessToPass_;
        return true;
    }
    if (keyedToPass_ == 0 || !contains(*key)) return false;
    --keyedToPass_;
    return true;
}

void HandedOverRows::merge() {
    std::sort(ranges_.begin(), ranges_.end());
    size_t joined = 0;
    for (size_t next = 1; next < ranges_.size(); ++next) {
        auto& last = ranges_[joined];
        if (follows(last.second, ranges_[next].first))
            last.second = std::max(last.second, ranges_[next].second);
        else
            ranges_[++joined] = ranges_[next];
    }
    if (!ranges_.empty()) ranges_.resize(joined + 1);
    merged_ = ranges_.size();
}

bool HandedOverRows::contains(qint64 key) const {
    const auto end = ranges_.begin() + qsizetype(merged_);
    // The last range that starts at the key or before it.
    const auto after = std::upper_bound(ranges_.begin(), end, key,
                                        [](qint64 k, const std::pair<qint64, qint64>& range) { return k < range.first; });
    return after != ranges_.begin() && key <= std::prev(after)->second;
}
