#pragma once

#include <QByteArray>
#include <QVariantList>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class CompactTableModel;
struct sqlite3;

namespace bench {

// The cells of a list, packed as the results list keeps them: per cell its length (varint) and
// its UTF-8 bytes, in blocks of a fixed size that are never moved nor grown (a row goes into a
// new block when it does not fit the last one), and beside the text each row's place and key.
struct PackedCells {
    static constexpr size_t kBlockBytes = 256 * 1024;  // as the list's reader hands its text over

    qint64 rows = 0;
    qint64 textBytes = 0;  // the cells' texts alone
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
        size_t capacity = 0;
    };
    std::vector<Block> blocks;
    // What any list keeps to show and find a row.
    struct Row {
        quint32 block;
        quint32 offset;
        qint64 key;
    };
    std::deque<Row> places;
    double firstRowMs = -1;  // from the call until the first row was packed (none: -1)

    // Room for a row of `bytes` at the end of the last block, a new block when it has none.
    char* reserveRow(size_t bytes, qint64 key);
    // Every row's cells one after the other, to compare the work of two sides.
    std::vector<char> joinedText() const;
};

// The work the results list does to show a statement's rows, done bare: steps
// the statement with its values bound, keeps each row's key and where its text
// starts, and copies the UTF-8 bytes of the date, amount and measurement type, trimmed of blanks, into
// the blocks. An amount stored as a fractional number becomes the text the list
// shows for it (15 significant digits, no trailing zeros), written as cheaply as the
// list writes it; the others are copied as SQLite holds them.
PackedCells bareListRead(sqlite3* db, const QByteArray& sql, const QVariantList& values = {});

// The same, run as the program's reader runs: on a new thread that starts with a clean
// processor state (platform/CpuState.h) and opens a read-only connection of its own on `file`.
// `ms` gets the whole time, thread and connection included.
PackedCells bareListReadOnThread(const QString& file, const QByteArray& sql, const QVariantList& values,
                                 double* ms);

// The same read as a load beside an idle loop, on the calling thread: from a clean processor
// state over a connection of its own, given up soon after `stop` is set.
void bareListLoad(const QString& file, const QByteArray& sql, const QVariantList& values,
                  const std::atomic<bool>& stop);

// The `sqlite3` shell running the same statement with the same values into /dev/null, writing
// the key and the three shown columns of its rows, in milliseconds from its start to its end:
// what a user of the shell waits for.
double sqliteShellMs(const QString& file, const QByteArray& sql, const QVariantList& values = {});

// The texts a list model shows, packed the same way and joined (to check that both sides did the same work).
std::vector<char> packedTextOf(const CompactTableModel& model);

}  // namespace bench
