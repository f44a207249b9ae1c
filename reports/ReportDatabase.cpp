/*
 * Wraps one SQLiteDatabase for a report: the constructor makes it read-only before naming the
 * file, connect opens it, select runs a query's SQL with its values, and the destructor closes it.
 */
#include "reports/ReportDatabase.h"

#include "platform/Exceptions.h"

ReportDatabase::ReportDatabase(const QString& dataFile) {
    database_.setReadOnly(true);
    database_.setDatabaseFile(dataFile);
}

ReportDatabase::~ReportDatabase() { database_.Close(); }

void ReportDatabase::connect() { database_.Connect(); }

std::unique_ptr<RowSet> ReportDatabase::select(const ReportQuery& query) {
    return database_.SelectSQL(query.sql, query.values);
}

QString ReportDatabase::connectionMessage(const DatabaseException& e) {
    return QStringLiteral("Database Error: ") + QString::number(e.ErrorNumber()) + QStringLiteral("\n\n") + e.Message();
}
