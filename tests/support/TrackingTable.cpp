/*
 * Creates a SQLite data file with the Tracking table and the given inserts in one transaction,
 * recording a test failure with SQLite's message instead of stopping the test.
 */
#include "tests/support/TrackingTable.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

void writeTrackingFile(const QString& file, const QString& inserts) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(file.toUtf8().constData(), &db);
    const QByteArray sql = QByteArray("BEGIN;") + kCreateTrackingTable + inserts.toUtf8() + ";COMMIT;";
    char* error = nullptr;
    if (opened != SQLITE_OK || sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << "the data file cannot be made: " << (error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    // SQLite hands back a handle even when the open fails, and it must be closed all the same.
    sqlite3_close(db);
}
