#include "tests/formbind/TrackingDatabase.h"

#include "platform/db/SQLiteDatabase.h"
#include "tests/support/EmptyDatabaseFile.h"
#include "tests/support/TestServers.h"

#include <QDir>
#include <QFile>

namespace {

std::shared_ptr<Database> connect(TrackingDatabase::Kind kind, const QString& file) {
    switch (kind) {
    case TrackingDatabase::PostgreSQL:
        return TestServers::postgreSQL();
    case TrackingDatabase::MySQL:
        return TestServers::mySQL();
    default:
        return std::make_shared<SQLiteDatabase>(file);
    }
}

}  // namespace

const char* TrackingDatabase::name(Kind kind) {
    switch (kind) {
    case PostgreSQL:
        return "PostgreSQL";
    case MySQL:
        return "MySQL";
    default:
        return "SQLite";
    }
}

const QList<TrackingDatabase::Reading>& TrackingDatabase::sampleReadings() {
    static const QList<Reading> readings = {
        {"2026-01-05 07:30:00", 5.5, "Distance", "Running", "Moderate", "Morning run"},
        {"2026-01-06 18:00:00", 45, "Duration", "Cycling", "High", ""},
        {"2026-01-07 12:15:00", 320, "Calories Burned", "Swimming", "Low", "Pool"},
    };
    return readings;
}

TrackingDatabase::TrackingDatabase(Kind kind, const QList<Reading>& readings, const QString& table)
    : kind(kind), table(table) {
    if (kind == SQLite) {
        file = emptyDatabaseFile(folder, "tracking.sqlite");
    }
    database = connect(kind, file);
    const char* key = kind == SQLite ? "INTEGER PRIMARY KEY" : kind == PostgreSQL ? "SERIAL PRIMARY KEY"
                                                                                   : "INT AUTO_INCREMENT PRIMARY KEY";
    const char* real = kind == SQLite ? "REAL" : "DOUBLE PRECISION";
    database->ExecuteSQL("DROP TABLE IF EXISTS " + table);
    database->ExecuteSQL(QStringLiteral("CREATE TABLE %3 (id %1, datetime TEXT, amount %2, measuretype TEXT, "
                                        "activity TEXT, intensity TEXT, comment TEXT)")
                             .arg(key, real, table));
    for (const Reading& r : readings) {
        database->ExecuteSQL(QStringLiteral("INSERT INTO %1 (datetime, amount, measuretype, activity, intensity, "
                                            "comment) VALUES (%2, %3, %4, %5, %6, %7)")
                                 .arg(table, database->Placeholder(1), database->Placeholder(2),
                                      database->Placeholder(3), database->Placeholder(4), database->Placeholder(5),
                                      database->Placeholder(6)),
                             {r.dateTime, r.amount, r.measureType, r.activity, r.intensity, r.comment});
    }
}

std::shared_ptr<Database> TrackingDatabase::secondConnection() const { return connect(kind, file); }

qint64 TrackingDatabase::storedCount() const {
    return secondConnection()->SelectSQL("SELECT COUNT(*) FROM " + table)->ColumnAt(0).IntegerValue();
}

QVariant TrackingDatabase::stored(qint64 key, const QString& column) const {
    auto db = secondConnection();
    auto rows = db->SelectSQL(QStringLiteral("SELECT %1 FROM %2 WHERE id = %3")
                                  .arg(column, table, db->Placeholder(1)),
                              {key});
    return rows->AfterLastRow() ? QVariant(QStringLiteral("<no row>")) : rows->ColumnAt(0).Value();
}
