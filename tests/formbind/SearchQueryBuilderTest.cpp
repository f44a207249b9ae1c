// The statement the search builds from the typed text: its exact SQL, the bind
// type code and value at each position, and the rows it finds, on every class of
// database the search prepares statements for. The table of cases runs on the
// query object alone; the search field's own path is checked over a window.
#include "formbind/connection/TableConnection.h"
#include "formbind/FormBind.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/search/SearchDialect.h"
#include "formbind/search/SearchQuery.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/MySQLCommunityServer.h"
#include "platform/db/ODBCDatabase.h"
#include "platform/db/PostgreSQLDatabase.h"
#include "platform/db/SQLiteDatabase.h"
#include "tests/formbind/SearchDatabases.h"
#include "tests/support/EmptyDatabaseFile.h"
#include "tests/support/RecordingUiServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

using namespace FormBind;

namespace {

// The bind type codes of each class, written out here rather than taken from the code under test.
struct Codes {
    int text, integer, dbl, int64;
};

Codes codesOf(SearchClass kind) {
    switch (kind) {
    case SearchClass::MySQL: return {254, 3, 5, 8};
    case SearchClass::ODBC: return {1, 4, 8, -5};
    case SearchClass::PostgreSQL: return {1, 1, 1, 1};
    default: return {3, 1, 2, 101};
    }
}

enum class Kind { Text, Integer, Double, Int64 };

// One bound value: the kind of its column and the value the MySQL, ODBC and
// SQLite classes bind (a range's numbers are the typed texts). PostgreSQL binds
// every value as text.
struct Bound {
    Kind kind;
    QVariant value;
};

struct Case {
    const char* columns;
    QString text;
    const char* where;  // what follows "SELECT * FROM searchcases WHERE ", with "?" placeholders
    QVector<Bound> bound;
    QList<qint64> found;
};

// Keys 1 to 4: c TEXT, n INTEGER, d a double, b a 64-bit integer.
struct Row {
    const char* c;
    int n;
    double d;
    qint64 b;
};
const Row rows[] = {{"Run 12", 12, 12.5, Q_INT64_C(9000000000)},
                    {"12 laps", 5, 50, 12},
                    {"Swim", 30, 10, 0},
                    {"walk_100%", 100, 7.25, 100}};

const Case cases[] = {
    {"c,n", "12", "LOWER(c) LIKE LOWER(?) OR n = ?", {{Kind::Text, "12%"}, {Kind::Integer, qint64(12)}}, {1, 2}},
    // The operator is no part of any value.
    {"c, n", ">12", "LOWER(c) LIKE LOWER(?) OR n > ?", {{Kind::Text, "12%"}, {Kind::Integer, qint64(12)}}, {2, 3, 4}},
    // The operator holds for every number column, not only the first.
    {"n,d", ">20", "n > ? OR d > ?", {{Kind::Integer, qint64(20)}, {Kind::Double, 20.0}}, {2, 3, 4}},
    {"n,d", "<12", "n < ? OR d < ?", {{Kind::Integer, qint64(12)}, {Kind::Double, 12.0}}, {2, 3, 4}},
    {"c,n,d",
     "10...50",
     "LOWER(c) LIKE LOWER(?) OR n BETWEEN ? AND ? OR d BETWEEN ? AND ?",
     {{Kind::Text, "10...50%"}, {Kind::Integer, "10"}, {Kind::Integer, "50"}, {Kind::Double, "10"}, {Kind::Double, "50"}},
     {1, 2, 3}},
    {"c,n", "10...", "LOWER(c) LIKE LOWER(?) OR n = ?", {{Kind::Text, "10...%"}, {Kind::Integer, qint64(10)}}, {}},
    {"c,n", "abc...def", "LOWER(c) LIKE LOWER(?)", {{Kind::Text, "abc...def%"}}, {}},
    {"c,n", "1...2...3", "LOWER(c) LIKE LOWER(?)", {{Kind::Text, "1...2...3%"}}, {}},
    // A name the table lacks is skipped; a text that is no number compares as 0 (on PostgreSQL too).
    {"c,nosuch,n", "swim", "LOWER(c) LIKE LOWER(?) OR n = ?", {{Kind::Text, "swim%"}, {Kind::Integer, qint64(0)}}, {3}},
    // "_" and "%" keep their wildcard meaning inside the LIKE value.
    {"c", "WALK_1", "LOWER(c) LIKE LOWER(?)", {{Kind::Text, "WALK_1%"}}, {4}},
    {"c,b", "12", "LOWER(c) LIKE LOWER(?) OR b = ?", {{Kind::Text, "12%"}, {Kind::Int64, qint64(12)}}, {2}},
    {"b", "9000000000", "b = ?", {{Kind::Int64, Q_INT64_C(9000000000)}}, {1}},
    {"d", "7.25", "d = ?", {{Kind::Double, 7.25}}, {4}},
    {"c", ">12", "LOWER(c) LIKE LOWER(?)", {{Kind::Text, ">12%"}}, {}},
    {"c", " ", "LOWER(c) LIKE LOWER(?)", {{Kind::Text, " %"}}, {}},
};

// "?" placeholders numbered as PostgreSQL writes them.
QString numbered(QString sql) {
    int n = 0;
    for (qsizetype at = sql.indexOf('?'); at >= 0; at = sql.indexOf('?', at))
        sql.replace(at, 1, QStringLiteral("$%1").arg(++n));
    return sql;
}

// A window with just a search field and its results list over the table "searchcases".
struct SearchWindow : QWidget {
    explicit SearchWindow(std::shared_ptr<Database> database) {
        connection = new TableConnection(this);
        connection->Table = "searchcases";
        list = new QueryRowsListBox(this);
        list->Table = "searchcases";
        list->Columns = "c";
        list->setColumnCount(1);
        search = new SearchField(this);
        search->Table = "searchcases";
        OpenControls(this);
        connection->Connection = std::move(database);
        connection->BindAllControls(this);
    }

    QList<qint64> found() const {
        QList<qint64> keys;
        for (int row = 0; row < list->RowCount(); ++row) keys << list->RowTagAt(row).toLongLong();
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    TableConnection* connection;
    QueryRowsListBox* list;
    SearchField* search;
};

class SearchQueryBuilderTest : public ::testing::TestWithParam<SearchClass> {
protected:
    void SetUp() override {
        file = emptyDatabaseFile(folder, "search.sqlite");
        database = searchDatabase(GetParam(), file);
        const char* key = GetParam() == SearchClass::PostgreSQL ? "SERIAL PRIMARY KEY"
                          : GetParam() == SearchClass::MySQL    ? "INT AUTO_INCREMENT PRIMARY KEY"
                                                                : "INTEGER PRIMARY KEY";
        const char* dbl = GetParam() == SearchClass::PostgreSQL ? "DOUBLE PRECISION"
                          : GetParam() == SearchClass::MySQL    ? "DOUBLE"
                                                                : "REAL";
        database->ExecuteSQL("DROP TABLE IF EXISTS searchcases");
        database->ExecuteSQL(
            QStringLiteral("CREATE TABLE searchcases (id %1, c TEXT, n INTEGER, d %2, b BIGINT)").arg(key, dbl));
        for (const Row& r : rows) {
            DatabaseRow row;
            row.Column("c").setValue(r.c);
            row.Column("n").setValue(r.n);
            row.Column("d").setValue(r.d);
            row.Column("b").setValue(r.b);
            database->AddRow("searchcases", row);
        }
    }

    // The statement for what follows "WHERE", written with "?" placeholders and bare column names:
    // the table and each column are quoted for the engine, and lowered as text where LOWER takes not every type;
    // where the engine's LIKE escapes with a character of its own, each LIKE term names the
    // search's own escape character.
    QString expectedStatement(QString where) const {
        static const QRegularExpression column("\\b[cndb]\\b");
        for (qsizetype at = where.indexOf(column); at >= 0; at = where.indexOf(column, at)) {
            const QString quoted = database->QuoteColumn(where.mid(at, 1));
            where.replace(at, 1, quoted);
            at += quoted.size();
        }
        where.replace(QRegularExpression("LOWER\\(([^?)]+)\\) LIKE"),
                      "LOWER(" + database->TextOfColumn("\\1") + ") LIKE");
        QString sql = "SELECT * FROM " + database->QuoteIdentifier("searchcases") + " WHERE " + where;
        if (GetParam() != SearchClass::SQLite) sql.replace("LIKE LOWER(?)", "LIKE LOWER(?) ESCAPE '!'");
        return GetParam() == SearchClass::PostgreSQL ? numbered(sql) : sql;
    }

    // What the class binds for a value of the table above.
    QVariant expectedValue(const Bound& bound) const {
        return GetParam() == SearchClass::PostgreSQL ? QVariant(bound.value.toString()) : bound.value;
    }

    // The searched columns with the types the database reports for them, as the table connection reads
    // them; a name the table lacks has type 0.
    QVector<SearchColumn> searchColumns(const char* names) const {
        QHash<QString, int> types;
        for (auto columns = database->TableColumns("searchcases"); !columns->AfterLastRow(); columns->MoveToNextRow())
            types[columns->Column("ColumnName").StringValue().toLower()] =
                int(columns->Column("FieldType").IntegerValue());
        QVector<SearchColumn> columns;
        for (const QString& name : QString(names).remove(' ').split(','))
            columns << SearchColumn{name, types.value(name.toLower())};
        return columns;
    }

    int expectedCode(Kind kind) const {
        const Codes codes = codesOf(GetParam());
        switch (kind) {
        case Kind::Text: return codes.text;
        case Kind::Integer: return codes.integer;
        case Kind::Double: return codes.dbl;
        default: return codes.int64;
        }
    }

    ScopedRecordingUi ui;
    QTemporaryDir folder;
    QString file;
    std::shared_ptr<Database> database;
};

TEST_P(SearchQueryBuilderTest, TypedTextBecomesOneStatementWithBoundValues) {
    const SearchDialect dialect = *SearchDialect::of(*database);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 over %2").arg(c.text, c.columns).toStdString());
        const SearchQuery query(database->QuoteIdentifier("searchcases"), searchColumns(c.columns), c.text, dialect);
        const std::unique_ptr<PreparedStatement> statement = query.PrepareOn(*database);
        const QString sql = expectedStatement(c.where);
        EXPECT_EQ(query.Statement(), sql) << query.Statement().toStdString();
        EXPECT_EQ(statement->SQL(), sql);
        ASSERT_EQ(query.Binds().size(), c.bound.size());
        for (int position = 0; position < c.bound.size(); ++position) {
            SCOPED_TRACE(QStringLiteral("position %1: %2 %3")
                             .arg(position)
                             .arg(statement->ValueAt(position).metaType().name(), statement->ValueAt(position).toString())
                             .toStdString());
            const QVariant expected = expectedValue(c.bound[position]);
            EXPECT_EQ(statement->TypeAt(position), expectedCode(c.bound[position].kind));
            EXPECT_EQ(statement->ValueAt(position).metaType(), expected.metaType());
            EXPECT_EQ(statement->ValueAt(position), expected);
        }
        EXPECT_EQ(statement->TypeAt(int(c.bound.size())), -1) << "a value too many";
        QList<qint64> found;
        for (auto rows = statement->SelectSQL(); !rows->AfterLastRow(); rows->MoveToNextRow())
            found << rows->Column("id").IntegerValue();
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found) << found.size() << " rows found";
    }
}

TEST_P(SearchQueryBuilderTest, TheSearchFieldShowsTheRowsOfTheQueryItBuilt) {
    SearchWindow window(database);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 over %2").arg(c.text, c.columns).toStdString());
        window.search->Columns = c.columns;
        window.search->setText(c.text);
        const PreparedStatement* statement = window.search->preparedStatement();
        ASSERT_NE(statement, nullptr);
        EXPECT_EQ(statement->SQL(), SearchQuery(database->QuoteIdentifier("searchcases"), searchColumns(c.columns),
                                                c.text, *SearchDialect::of(*database))
                                        .Statement());
        EXPECT_EQ(window.found(), c.found) << window.list->RowCount() << " rows found";
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('\n').toStdString();
    EXPECT_EQ(ui->beeps, 0);
}

TEST_P(SearchQueryBuilderTest, TextThatLooksLikeSqlIsOnlyEverAValue) {
    SearchWindow window(database);
    window.search->Columns = "c,n";
    for (const QString text : {"x'); DROP TABLE searchcases; --", "' OR '1'='1", "1; DELETE FROM searchcases"}) {
        window.search->setText(text);
        EXPECT_EQ(window.search->preparedStatement()->SQL(), expectedStatement("LOWER(c) LIKE LOWER(?) OR n = ?"));
        EXPECT_EQ(window.search->preparedStatement()->ValueAt(0), QVariant(text + "%"));
        EXPECT_EQ(window.list->RowCount(), 0) << text.toStdString();
    }
    EXPECT_EQ(database->SelectSQL("SELECT COUNT(*) FROM searchcases")->ColumnAt(0).IntegerValue(), 4);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('\n').toStdString();
}

TEST_P(SearchQueryBuilderTest, OnlyPercentAndUnderscoreAreSpecialInTheLikeValue) {
    for (const char* c : {"C:\\temp!", "C:\\temp_!"}) {  // keys 5 and 6
        DatabaseRow row;
        row.Column("c").setValue(c);
        database->AddRow("searchcases", row);
    }
    // Where the statement names the escape character, the value doubles it.
    const bool escapes = GetParam() != SearchClass::SQLite;
    const struct {
        QString text;
        QString value;
        QList<qint64> found;
    } cases[] = {
        {"c:\\t", "c:\\t%", {5, 6}},
        {"C:\\temp!", escapes ? "C:\\temp!!%" : "C:\\temp!%", {5}},
        {"C:\\temp_!", escapes ? "C:\\temp_!!%" : "C:\\temp_!%", {6}},
        {"C:\\temp%!", escapes ? "C:\\temp%!!%" : "C:\\temp%!%", {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SearchQuery query(database->QuoteIdentifier("searchcases"), searchColumns("c"), c.text,
                                *SearchDialect::of(*database));
        EXPECT_EQ(query.Statement(), expectedStatement("LOWER(c) LIKE LOWER(?)"));
        const std::unique_ptr<PreparedStatement> statement = query.PrepareOn(*database);
        EXPECT_EQ(statement->ValueAt(0), QVariant(c.value));
        QList<qint64> found;
        for (auto rows = statement->SelectSQL(); !rows->AfterLastRow(); rows->MoveToNextRow())
            found << rows->Column("id").IntegerValue();
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found);
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, SearchQueryBuilderTest,
                         ::testing::Values(SearchClass::SQLite, SearchClass::ODBC, SearchClass::PostgreSQL,
                                           SearchClass::MySQL),
                         [](const ::testing::TestParamInfo<SearchClass>& info) { return std::string(nameOf(info.param)); });

TEST(SearchDialectTest, EachClassBindsEachSearchedColumnKindWithItsOwnCode) {
    struct Expected {
        int columnType;
        int mySQL, odbc, postgreSQL, sqlite;
    };
    const Expected expected[] = {
        {ColumnTypes::FixedText, 254, 1, 1, 3}, {ColumnTypes::Text, 254, 1, 1, 3},  {ColumnTypes::String, 254, 1, 1, 3},
        {ColumnTypes::SmallInteger, 2, 5, 1, 1}, {ColumnTypes::Integer, 3, 4, 1, 1}, {ColumnTypes::Float, 4, 6, 1, 2},
        {ColumnTypes::Double, 5, 8, 1, 2},      {ColumnTypes::Decimal, 5, 8, 1, 2}, {ColumnTypes::Currency, 5, 8, 1, 2},
        {ColumnTypes::Int64, 8, -5, 1, 101},
    };
    // Unconnected databases: the dialect is each class's own answer, no connection needed.
    const MySQLCommunityServer mySQL;
    const ODBCDatabase odbc;
    const PostgreSQLDatabase postgreSQL;
    const SQLiteDatabase sqlite;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.columnType);
        EXPECT_EQ(SearchDialect::of(mySQL)->bindType(e.columnType), e.mySQL);
        EXPECT_EQ(SearchDialect::of(odbc)->bindType(e.columnType), e.odbc);
        EXPECT_EQ(SearchDialect::of(postgreSQL)->bindType(e.columnType), e.postgreSQL);
        EXPECT_EQ(SearchDialect::of(sqlite)->bindType(e.columnType), e.sqlite);
    }
    for (int notSearched : {ColumnTypes::Null, ColumnTypes::Date, ColumnTypes::Timestamp, ColumnTypes::Boolean,
                            ColumnTypes::Blob, ColumnTypes::Unknown})
        EXPECT_EQ(SearchDialect::of(sqlite)->bindType(notSearched), std::nullopt) << notSearched;
}

}  // namespace
