#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

// The rows a read has handed over, told apart by their keys and, rows without a key, by their
// count: a read that goes on after a pause runs its statement again and passes by exactly these,
// wherever the statement now returns them. A write during the pause may move a row within an
// order the read cannot know (an index's), insert one before the place it had reached, or
// delete one; no position or last key survives that.
//
// Keys are kept as ranges of consecutive keys: a read in key order costs a few bytes in all.
class HandedOverRows {
public:
    void add(const std::optional<qint64>& key) {
        // The next key of a loose range lengthens it: a read in key order keeps one range.
        if (key && ranges_.size() > merged_ && ranges_.back().second < *key && *key - 1 == ranges_.back().second) {
            ++keyed_;
            ranges_.back().second = *key;
            return;
        }
        addOther(key);
    }

    // Adds the rows of the keys from `first` to `last`, each one more than the one before, as
    // add() of each would (a batch of rows in key order).
    void addRun(qint64 first, qint64 last);

    // Starts passing by the rows added so far, in a statement run again from its first row.
    void startPassing();
    // Whether rows added before startPassing() may still come, so that each row is to be asked about.
    bool passing() const { return keyedToPass_ > 0 || keylessToPass_ > 0; }
    // Whether the statement's current row, of that key, was handed over before: it is passed by.
    bool passBy(const std::optional<qint64>& key);

private:
    void addOther(const std::optional<qint64>& key);
    // Sorts the ranges and joins those that touch.
    void merge();
    bool contains(qint64 key) const;

    std::vector<std::pair<qint64, qint64>> ranges_;  // first and last key, both included
    size_t merged_ = 0;                              // the ranges at the front that are sorted and joined
    qint64 keyed_ = 0;
    qint64 keyless_ = 0;
    qint64 keyedToPass_ = 0;
    qint64 keylessToPass_ = 0;
};
