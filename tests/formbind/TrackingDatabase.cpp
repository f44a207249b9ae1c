/*
 * Builds a fresh readings table on one engine for a test and gives fresh connections that read
 * back what a form stored. The constructor makes an SQLite file in its own temporary folder or
 * takes a test server connection, drops and recreates the table with that engine's key and number
 * types, then inserts each reading through numbered placeholders. The reads in stored and
 * storedCount each open a new connection through connect, never reusing database.
 */
#include "tests/formbind/TrackingDatabase.h"

#include "platform/db/SQLiteDatabase.h"
#include "tests/support/EmptyDatabaseFile.h"
#include "tests/support/TestServers.h"

#include <QDir>
#include <QFile>

namespace {

// The servers ignore file; for SQLite the same file path opens the same database, which is what
// lets secondConnection read back stored rows.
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

TrackingDatabase::TrackingDatabase(Kind kind, const QList<Reading>& readings, const QString& table,
                                   const Shape& shape)
    : kind(kind), table(table) {
    if (kind == SQLite) {
        file = emptyDatabaseFile(folder, "tracking.sqlite");
    }
    database = connect(kind, file);
    // Each engine's own counted integer key, used only when shape.id is empty.
    const char* counted = kind == SQLite       ? "INTEGER PRIMARY KEY"
                          : kind == PostgreSQL ? "SERIAL PRIMARY KEY"
                                               : "INT AUTO_INCREMENT PRIMARY KEY";
    const char* real = kind == SQLite ? "REAL" : "DOUBLE PRECISION";
    database->ExecuteSQL("DROP TABLE IF EXISTS " + table);
    // Arguments fill %1 to %5 in order. With the default shape on PostgreSQL this gives: CREATE
    // TABLE tracking (id SERIAL PRIMARY KEY, datetime TEXT, amount DOUBLE PRECISION, measuretype
    // TEXT, activity TEXT, intensity TEXT, comment TEXT).
    database->ExecuteSQL(QStringLiteral("CREATE TABLE %3 (id %1, datetime %4, amount %2, measuretype TEXT, "
                                        "activity TEXT, intensity TEXT, comment TEXT%5)")
                             .arg(shape.id.isEmpty() ? QString(counted) : shape.id, real, table,
                                  shape.dateTime.isEmpty() ? QStringLiteral("TEXT") : shape.dateTime,
                                  shape.key.isEmpty() ? QString() : ", " + shape.key));
    for (const Reading& r : readings) {
        QStringList columns{"datetime", "amount", "measuretype", "activity", "intensity", "comment"};
        QVariantList values{r.dateTime, r.amount, r.measureType, r.activity, r.intensity, r.comment};
        // The id goes last in both lists so columns and values stay paired; without it the engine
        // counts the key.
        if (r.id.isValid()) {
            columns << "id";
            values << r.id;
        }
        QStringList marks;
        // Marks are numbered from 1: six for a reading without an id, seven with one.
        for (int i = 1; i <= values.size(); ++i) marks << database->Placeholder(i);
        database->ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, columns.join(", "), marks.join(", ")),
                             values);
    }
}

std::shared_ptr<Database> TrackingDatabase::secondConnection() const { return connect(kind, file); }

// Every kind but PostgreSQL, SQLite included, yields the MariaDB server.
std::shared_ptr<Database> TrackingDatabase::server(Kind kind) {
    if (kind == PostgreSQL) return TestServers::postgreSQL();
    return TestServers::mySQL();
}

qint64 TrackingDatabase::storedCount() const {
    return secondConnection()->SelectSQL("SELECT COUNT(*) FROM " + table)->ColumnAt(0).IntegerValue();
}

QVariant TrackingDatabase::stored(qint64 key, const QString& column) const {
    auto db = secondConnection();
    auto rows = db->SelectSQL(QStringLiteral("SELECT %1 FROM %2 WHERE id = %3")
                                  .arg(column, table, db->Placeholder(1)),
                              {key});
    // A key with no row gives the text "<no row>", which tests compare against.
    return rows->AfterLastRow() ? QVariant(QStringLiteral("<no row>")) : rows->ColumnAt(0).Value();
}
