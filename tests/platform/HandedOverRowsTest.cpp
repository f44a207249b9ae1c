// A read that goes on after a pause passes by exactly the rows it handed over before, told by
// their keys in whatever order they came, and rows without a key by their count.
#include "platform/db/HandedOverRows.h"

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(HandedOverRowsTest, PassesByExactlyTheRowsHandedOverWhateverTheirOrder) {
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    // Every third key in a shuffled order, more loose ranges than wait to be joined; a run of
    // consecutive keys in order; the keys at both ends of the range.
    std::vector<qint64> handedKeys;
    for (qint64 key = 1; key <= 30000; key += 3) handedKeys.push_back(key);
    std::shuffle(handedKeys.begin(), handedKeys.end(), std::mt19937(7));
    for (qint64 key = 40000; key < 41000; ++key) handedKeys.push_back(key);
    handedKeys.insert(handedKeys.end(), {most, least, most - 1});

    HandedOverRows handed;
    EXPECT_FALSE(handed.passing());
    for (qint64 key : handedKeys) handed.add(key);
    for (int row = 0; row < 3; ++row) handed.add(std::nullopt);
    // Runs of consecutive keys told by their ends, as a batch of rows in key order tells them: one
    // alone, one that goes on from a single key, one of a single key.
    handed.addRun(43000, 43999);
    handed.add(44500);
    handed.addRun(44501, 44600);
    handed.addRun(45000, 45000);
    for (qint64 key = 43000; key <= 43999; ++key) handedKeys.push_back(key);
    for (qint64 key = 44500; key <= 44600; ++key) handedKeys.push_back(key);
    handedKeys.push_back(45000);
    handed.startPassing();

    // The statement run again: every key of the range, and five rows without one.
    const std::set<qint64> handedSet(handedKeys.begin(), handedKeys.end());
    std::vector<qint64> now;
    for (qint64 key = 0; key <= 46000; ++key) now.push_back(key);
    now.insert(now.end(), {most, most - 1, most - 2, least, least + 1});
    std::shuffle(now.begin(), now.end(), std::mt19937(11));
    for (qint64 key : now) {
        ASSERT_TRUE(handed.passing());
        EXPECT_EQ(handed.passBy(key), handedSet.count(key) == 1) << key;
    }
    int keylessPassed = 0;
    for (int row = 0; row < 5; ++row) keylessPassed += handed.passBy(std::nullopt);
    EXPECT_EQ(keylessPassed, 3);
    EXPECT_FALSE(handed.passing());

    // Going on a second time passes by the rows of both runs.
    handed.add(41500);
    handed.startPassing();
    EXPECT_TRUE(handed.passBy(41500));
    EXPECT_TRUE(handed.passBy(4));
    EXPECT_FALSE(handed.passBy(5));
}

}  // namespace
