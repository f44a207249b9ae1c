#pragma once

#include "platform/db/SQLiteDatabase.h"

#include <QStringList>
#include <functional>

// An SQLite database that records the statements it selects with; a test may
// answer a select itself in place of the file.
class RecordingSQLiteDatabase : public SQLiteDatabase {
public:
    using SQLiteDatabase::SQLiteDatabase;

    QStringList selects;
    // When set, gives the rows of every select.
    std::function<std::unique_ptr<RowSet>(const QString& sql)> answer;

    std::unique_ptr<RowSet> SelectSQL(const QString& sql, const QVariantList& values = {}) override;
};
