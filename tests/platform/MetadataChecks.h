#pragma once

#include "platform/db/Database.h"

#include <QVariant>
#include <vector>

// One column of a type-table test: declared as `type`, bound as `stored`,
// expected to report `code` and to read back as `read`.
struct ColumnTypeCase {
    const char* column;
    const char* type;
    QVariant stored;
    int code;
    QVariant read;
};

// Creates the table "kinds" with one column per case, stores one row of the
// values and one of NULLs (`emptyInsert`), and checks that the result and the
// table metadata report each case's code and value, and NULL as no value.
void ExpectColumnTypesRoundTrip(Database& db, const std::vector<ColumnTypeCase>& cases, const QString& emptyInsert);

// One column as the table metadata should describe it.
struct ExpectedColumn {
    const char* name;
    int type;
    bool primary;
    bool notNull;
    int length;
};

// Checks that TableColumns(table) describes exactly these columns, in order.
void ExpectTableColumns(Database& db, const QString& table, const std::vector<ExpectedColumn>& expected);

// Checks that a SELECT * of the table reports the same names and type codes as TableColumns.
void ExpectResultTypesAgreeWithTableColumns(Database& db, const QString& table);
