#pragma once

#include <QString>

// A table as a form names it: "schema.table", split at its first point (the schema of a
// PostgreSQL table, the database of a MariaDB one), or a table alone, which the connection finds
// where it looks for tables. Each part is one name, quoted whole in a statement.
struct TableName {
    QString schema;  // empty: none named
    QString name;

    static TableName of(const QString& written);
    // As written: "schema.table", or the table alone.
    QString written() const;
};
