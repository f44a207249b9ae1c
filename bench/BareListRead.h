#pragma once

#include <QByteArray>
#include <QVariantList>
#include <atomic>
#include <memory>
#include <vector>

class CompactTableModel;
struct sqlite3;

namespace bench {

// The cells of a list, packed as the results list keeps them: per cell its length (varint) and
// its UTF-8 bytes, one row after another in one buffer reserved once for as much text as a list
// holds (its pages come as they are written, and it never moves), and beside it each row's place
// and key, eight bytes a row, in a second buffer reserved the same way.
class PackedCells {
public:
    PackedCells();

    qint64 rows = 0;
    double firstRowMs = -1;  // from the call until the first row was packed (none: -1)

    // The cells' texts alone, without their lengths.
    qint64 textBytes() const;

    // Every row's cells one after the other, to compare the work of two sides.
    std::vector<char> joinedText() const;

private:
    friend PackedCells bareListRead(sqlite3*, const QByteArray&, const QVariantList&);
    // What any list keeps to show and find a row.
    struct Row {
        quint32 place;
        qint32 key;
    };
    // Gives the pages of a buffer back.
    struct Unmap {
        size_t bytes;
        void operator()(void* pages) const;
    };
    std::unique_ptr<char[], Unmap> text_;
    size_t textSize_ = 0;
    std::unique_ptr<Row[], Unmap> places_;
};

// The work the results list does to show a statement's rows, done bare: steps the statement
// with its values bound, asking it for the key and the date, amount and measurement type alone
// (SQLite flattens `SELECT ID, DateTime, Amount, MeasureType FROM (...)` into one scan), and of
// each row writes the three cells, trimmed of blanks, straight into the text and the row's place
// and key beside it. An amount stored as a fractional number becomes the text the list shows
// for it (15 significant digits, no trailing zeros) by std::to_chars; the others are copied as
// SQLite holds them. Keys are those of the benchmark's data, which fit in 32 bits.
PackedCells bareListRead(sqlite3* db, const QByteArray& sql, const QVariantList& values = {});

// The same, run as the program's reader runs, in a process with nothing else to do: from a
// clean processor state (platform/CpuState.h), over a read-only connection of its own on `file`.
// `ms` gets the whole time, the connection included.
PackedCells bareListReadAlone(const QString& file, const QByteArray& sql, const QVariantList& values, double* ms);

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
