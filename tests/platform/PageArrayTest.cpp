#include "platform/BatchRowPages.h"
#include "platform/PageArray.h"
#include "platform/TextBlock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <numeric>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Whether the system still maps the pages from `address` on, `bytes` long.
bool mapped(const void* address, size_t bytes) {
    std::vector<unsigned char> resident((bytes + size_t(getpagesize()) - 1) / size_t(getpagesize()));
    return mincore(const_cast<void*>(address), bytes, resident.data()) == 0 || errno != ENOMEM;
}

}  // namespace

TEST(PageArrayTest, KeepsItsValuesAsItGrowsAndChanges) {
    PageArray<int> values;
    for (int i = 0; i < 100000; ++i) values.push_back(i);  // across many pages, moved as it grows
    std::vector<int> expected(100000);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_TRUE(std::equal(values.begin(), values.end(), expected.begin(), expected.end()));

    values.erase(values.begin() + 10, values.begin() + 20);
    expected.erase(expected.begin() + 10, expected.begin() + 20);
    EXPECT_TRUE(std::equal(values.begin(), values.end(), expected.begin(), expected.end()));

    PageArray<int> copy = values;
    copy[0] = 42;
    EXPECT_EQ(values[0], 0);
    PageArray<int> moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(moved[0], 42);
    EXPECT_EQ(moved.size(), values.size());

    moved.resize(3);
    moved.resize(6);
    EXPECT_EQ(std::vector<int>(moved.begin(), moved.end()), (std::vector<int>{42, 1, 2, 0, 0, 0}));
}

// Its pages are the array's alone: they go back to the system when it lets them go, not to an
// allocator that would keep them.
TEST(PageArrayTest, GivesItsPagesBackToTheSystem) {
    const size_t page = size_t(getpagesize());
    PageArray<char> bytes(64 * page);
    const char* const start = bytes.data();
    ASSERT_TRUE(mapped(start, 64 * page));

    bytes.resize(page);
    bytes.shrinkToFit();
    ASSERT_EQ(bytes.data(), start);
    EXPECT_TRUE(mapped(start, page));
    EXPECT_FALSE(mapped(start + page, 63 * page));

    bytes.clear();
    EXPECT_FALSE(mapped(start, page));
    EXPECT_EQ(bytes.capacity(), 0u);

    // Made smaller in its own pages, it gives back those past its new values.
    struct Pair {
        long long key;
        int value;
    };
    PageArray<Pair> pairs(8 * page / sizeof(Pair));
    for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = {static_cast<long long>(i) * 3, int(i)};
    const char* const pairPages = reinterpret_cast<const char*>(pairs.data());
    const PageArray<int> values = std::move(pairs).convertedTo<int>([](const Pair& pair) { return pair.value; });
    EXPECT_TRUE(pairs.empty());
    ASSERT_EQ(reinterpret_cast<const char*>(values.data()), pairPages);
    for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], int(i));
    EXPECT_FALSE(mapped(pairPages + 4 * page, 4 * page));

    const char* gone = nullptr;
    {
        PageArray<char> scoped(8 * page);
        gone = scoped.data();
    }
    EXPECT_FALSE(mapped(gone, 8 * page));
}

// An array's pages are followed by room kept for them: it grows where it stands, and past its
// room it moves into larger room with its values, leaving nothing mapped behind.
TEST(PageArrayTest, GrowsWhereItStandsWithinItsRoomAndMovesWholePastIt) {
    const size_t page = size_t(getpagesize());
    size_t room = 2 * page;
    char* const start = static_cast<char*>(Pages::map(page, room));
    start[0] = 'a';

    ASSERT_EQ(Pages::grow(start, page, 2 * page, room), start);
    start[page] = 'b';
    EXPECT_EQ(room, 2 * page);

    char* const moved = static_cast<char*>(Pages::grow(start, 2 * page, 3 * page, room));
    ASSERT_NE(moved, start);
    EXPECT_EQ(room, 8 * page);
    EXPECT_EQ(moved[0], 'a');
    EXPECT_EQ(moved[page], 'b');
    EXPECT_EQ(moved[2 * page], 0);
    EXPECT_FALSE(mapped(start, 2 * page));

    EXPECT_EQ(Pages::grow(moved, 3 * page, 8 * page, room), moved);
    moved[8 * page - 1] = 'c';
    Pages::unmap(moved, room);
    EXPECT_FALSE(mapped(moved, 8 * page));

    PageArray<int> values;
    values.push_back(1);
    const int* const first = values.data();
    for (int i = 2; i <= 1000000; ++i) values.push_back(i);
    EXPECT_EQ(values.data(), first);
    EXPECT_EQ(values[999999], 1000000);
}

// A list's text lives in pages of its own too: a block keeps its bytes as it grows and shrinks,
// and its pages go back to the system with it, so that a list emptied by a search leaves none
// with an allocator that would keep them.
TEST(PageArrayTest, ATextBlockKeepsItsBytesAndGivesItsPagesBack) {
    const size_t page = size_t(getpagesize());
    const char* gone = nullptr;
    {
        TextBlock block(10);
        const std::string text(3 * page + 5, 'x');
        block.makeRoom(text.size());
        block.append(text.data(), text.size());
        block.makeRoom(page);
        EXPECT_EQ(std::string(block.data(), block.size()), text);
        block.shrinkToFit();
        EXPECT_EQ(block.capacity(), 4 * page);
        EXPECT_EQ(std::string(block.data(), block.size()), text);
        gone = block.data();
        ASSERT_TRUE(mapped(gone, 4 * page));
    }
    EXPECT_FALSE(mapped(gone, 4 * page));
}

// A batch's rows come back once listed and the next batch, of the same read or of one that starts
// meanwhile, writes its rows into the same pages, from their start; they go back to the system
// with the last read and batch that holds them.
TEST(PageArrayTest, ABatchsRowPagesServeTheNextBatchUntilTheLastReadGoes) {
    const void* gone = nullptr;
    {
        const std::shared_ptr<BatchRowPages> pages = BatchRowPages::ofReads();
        BatchRowPages::Rows rows = pages->take();
        EXPECT_EQ(rows.capacity(), 0u);
        for (int row = 0; row < 2000; ++row) rows.push_back(PackedRows::Row::of(quint32(row), true, row));
        gone = rows.data();
        pages->giveBack(std::move(rows));

        const std::shared_ptr<BatchRowPages> nextRead = BatchRowPages::ofReads();
        EXPECT_EQ(nextRead, pages);
        BatchRowPages::Rows again = nextRead->take();
        EXPECT_EQ(static_cast<const void*>(again.data()), gone);
        EXPECT_TRUE(again.empty());
        EXPECT_EQ(nextRead->take().capacity(), 0u);  // one batch's pages serve one batch at a time
        nextRead->giveBack(std::move(again));
        ASSERT_TRUE(mapped(gone, sizeof(PackedRows::Row)));
    }
    EXPECT_FALSE(mapped(gone, sizeof(PackedRows::Row)));
    EXPECT_EQ(BatchRowPages::ofReads()->take().capacity(), 0u);
}
