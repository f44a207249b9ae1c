#pragma once

#include "platform/Exceptions.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "reports/ReportQuery.h"

#include <memory>

// The connection of one report or export command: its own, on the data file, read-only, so a
// command can neither change the readings nor create an empty data file. It closes when the
// command's scope ends, on every exit.
class ReportDatabase {
public:
    explicit ReportDatabase(const QString& dataFile);
    ~ReportDatabase();
    ReportDatabase(const ReportDatabase&) = delete;
    ReportDatabase& operator=(const ReportDatabase&) = delete;

    // Throws DatabaseException when the file cannot be opened, DatabaseFileGone when it is not there.
    void connect();
    std::unique_ptr<RowSet> select(const ReportQuery& query);

    // "Database Error: ", the number, an empty line, then the engine's message.
    static QString connectionMessage(const DatabaseException& e);

private:
    SQLiteDatabase database_;
};
