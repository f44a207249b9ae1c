#pragma once

#include "platform/db/Database.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

// A fresh table of readings on one kind of database: an SQLite file, or the
// PostgreSQL or MariaDB test server. Names are lower case so that they read
// the same quoted and unquoted on every server, unless a test names the table
// otherwise; the statements here name it unquoted.
struct TrackingDatabase {
    enum Kind { SQLite, PostgreSQL, MySQL };

    struct Reading {
        QString dateTime;
        QVariant amount;
        QString measureType;
        QString activity;
        QString intensity;
        QString comment;
        QVariant id = {};  // given to the insert when set
    };

    // How the table names its rows; by default its key is an id that the engine counts up.
    struct Shape {
        QString id;        // the id column's type and constraints; empty: the engine's counted integer key
        QString dateTime;  // the datetime column's type; empty: TEXT
        QString key;       // a key of the table after its columns, such as "PRIMARY KEY (id, datetime)"
    };

    // Creates the table `table` holding `readings`, keys 1, 2, 3… in order unless they give their ids.
    TrackingDatabase(Kind kind, const QList<Reading>& readings, const QString& table = "tracking",
                     const Shape& shape = {});

    // A second, independent connection to the same database.
    std::shared_ptr<Database> secondConnection() const;
    // How many readings are stored, counted on a second connection.
    qint64 storedCount() const;
    // One stored column of the reading with that key, read on a second connection.
    QVariant stored(qint64 key, const QString& column) const;

    static const QList<Reading>& sampleReadings();
    // A new connection to the test server of that kind, PostgreSQL or MariaDB.
    static std::shared_ptr<Database> server(Kind kind);
    static const char* name(Kind kind);

    Kind kind;
    QString table;
    QTemporaryDir folder;
    QString file;  // SQLite only
    std::shared_ptr<Database> database;
};
