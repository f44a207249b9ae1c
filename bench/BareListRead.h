#pragma once

#include <QByteArray>
#include <QVariantList>
#include <vector>

class CompactTableModel;
struct sqlite3;

namespace bench {

// The cells of a list, packed: per cell its length (varint) and its UTF-8 bytes.
struct PackedCells {
    qint64 rows = 0;
    qint64 textBytes = 0;  // the cells' texts alone
    std::vector<char> text;
    // Where each row starts in the text, and its key: what any list keeps to show and find a row.
    struct Row {
        quint32 start;
        qint64 key;
    };
    std::vector<Row> places;
    double firstRowMs = -1;  // from the call until the first row was packed (none: -1)
};

// The work the results list does to show a statement's rows, done bare: steps
// the statement with its values bound, keeps each row's key and where its text
// starts, and copies the UTF-8 bytes of the date, amount and measurement type, trimmed of blanks, into
// one buffer. An amount stored as a fractional number becomes the text the list
// shows for it (15 significant digits, no trailing zeros); the others are
// copied as SQLite holds them.
PackedCells bareListRead(sqlite3* db, const QByteArray& sql, const QVariantList& values = {});

// The same, run as the program's reader runs: on a new thread that starts with a clean
// processor state (platform/CpuState.h) and opens a read-only connection of its own on `file`.
// `ms` gets the whole time, thread and connection included.
PackedCells bareListReadOnThread(const QString& file, const QByteArray& sql, const QVariantList& values,
                                 double* ms);

// The `sqlite3` shell running the same statement with the same values into /dev/null, in
// milliseconds from its start to its end: what a user of the shell waits for.
double sqliteShellMs(const QString& file, const QByteArray& sql, const QVariantList& values = {});

// The texts a list model shows, packed the same way (to check that both sides did the same work).
PackedCells packedCellsOf(const CompactTableModel& model);

}  // namespace bench
