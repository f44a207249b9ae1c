/*
 * Shared checks of what a Database reports about a table's columns. The first check builds the
 * table "kinds" from type cases, stores one row of values and one of NULLs, then compares three
 * things for each case: the result's type code, the FieldType that TableColumns gives, and the
 * value read back. The second walks TableColumns against an expected list and allows no extra
 * rows. The third requires a SELECT * to agree with TableColumns by name and code. All three step
 * through TableColumns one row per column, in the table's column order.
 */
#include "tests/platform/MetadataChecks.h"

#include <gtest/gtest.h>

void ExpectColumnTypesRoundTrip(Database& db, const std::vector<ColumnTypeCase>& cases, const QString& emptyInsert) {
    QStringList columns, marks;
    QVariantList values;
    for (const ColumnTypeCase& c : cases) {
        columns << QStringLiteral("%1 %2").arg(c.column, c.type);
        // Placeholders are numbered from 1 in column order: the first case asks for 1, the third
        // for 3.
        marks << db.Placeholder(int(marks.size()) + 1);
        values << c.stored;
    }
    db.ExecuteSQL("CREATE TABLE kinds (" + columns.join(", ") + ")");
    db.ExecuteSQL("INSERT INTO kinds VALUES (" + marks.join(", ") + ")", values);
    // The caller's statement must leave every column NULL; the last loop reads that row.
    db.ExecuteSQL(emptyInsert);

    auto rows = db.SelectSQL("SELECT * FROM kinds");
    auto described = db.TableColumns("kinds");
    // The result stays on its first row while the metadata moves one row per case, so case i meets
    // the i-th described column; this holds because the table's columns were created in the order
    // of the cases.
    for (int i = 0; i < int(cases.size()); ++i, described->MoveToNextRow()) {
        const ColumnTypeCase& c = cases[size_t(i)];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(rows->ColumnType(i), c.code);
        EXPECT_EQ(described->Column("FieldType").IntegerValue(), c.code);
        EXPECT_EQ(rows->ColumnAt(i).Value(), c.read);
    }
    // The second row must read each column as an invalid QVariant, which is how a NULL reads.
    rows->MoveToNextRow();
    for (int i = 0; i < int(cases.size()); ++i)
        EXPECT_FALSE(rows->ColumnAt(i).Value().isValid()) << cases[size_t(i)].type;
}

void ExpectTableColumns(Database& db, const QString& table, const std::vector<ExpectedColumn>& expected) {
    auto columns = db.TableColumns(table);
    for (const ExpectedColumn& e : expected) {
        // Stops before Column is read past the end when the table has fewer columns than expected.
        ASSERT_FALSE(columns->AfterLastRow()) << e.name;
        EXPECT_EQ(columns->Column("ColumnName").StringValue(), e.name);
        EXPECT_EQ(columns->Column("FieldType").IntegerValue(), e.type) << e.name;
        EXPECT_EQ(columns->Column("IsPrimary").Value().toBool(), e.primary) << e.name;
        EXPECT_EQ(columns->Column("NotNull").Value().toBool(), e.notNull) << e.name;
        EXPECT_EQ(columns->Column("Length").IntegerValue(), e.length) << e.name;
        columns->MoveToNextRow();
    }
    // True only when the table has no columns beyond the expected ones.
    EXPECT_TRUE(columns->AfterLastRow());
}

void ExpectResultTypesAgreeWithTableColumns(Database& db, const QString& table) {
    auto rows = db.SelectSQL("SELECT * FROM " + db.QuoteIdentifier(table));
    auto columns = db.TableColumns(table);
    // LastColumnIndex is the last index, not a count, so the bound is inclusive: a table of three
    // columns gives i = 0, 1 and 2.
    for (int i = 0; i <= rows->LastColumnIndex(); ++i, columns->MoveToNextRow()) {
        ASSERT_FALSE(columns->AfterLastRow());
        EXPECT_EQ(rows->ColumnName(i), columns->Column("ColumnName").StringValue());
        EXPECT_EQ(rows->ColumnType(i), columns->Column("FieldType").IntegerValue()) << rows->ColumnName(i).toStdString();
    }
}
