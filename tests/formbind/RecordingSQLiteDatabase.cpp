/*
 * Records each select's SQL, then lets the test's answer function give the rows when set,
 * otherwise the SQLite file.
 */
#include "tests/formbind/RecordingSQLiteDatabase.h"

std::unique_ptr<RowSet> RecordingSQLiteDatabase::SelectSQL(const QString& sql, const QVariantList& values) {
    selects << sql;
    // The answer function sees only the SQL, never the bound values.
    return answer ? answer(sql) : SQLiteDatabase::SelectSQL(sql, values);
}
