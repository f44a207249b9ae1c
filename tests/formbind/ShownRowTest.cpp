// The check a save or delete makes that the stored row still holds what the form showed:
// each value compared by its own type, on every engine; a number the engine spells
// another way is no change.
#include "formbind/connection/ShownRow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class ShownRowTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override {
        const TrackingDatabase::Kind kind = GetParam();
        // SQLite's column of no type holds any value as it is given.
        const char* types = kind == TrackingDatabase::SQLite
                                ? "whole INTEGER, reals REAL, decimals NUMERIC, word TEXT, anything"
                            : kind == TrackingDatabase::PostgreSQL
                                ? "whole BIGINT, reals DOUBLE PRECISION, decimals NUMERIC(40, 20), word TEXT"
                                : "whole BIGINT, reals DOUBLE, decimals DECIMAL(40, 20), word TEXT";
        db.database->ExecuteSQL("DROP TABLE IF EXISTS shownvalues");
        db.database->ExecuteSQL(QStringLiteral("CREATE TABLE shownvalues (id INTEGER PRIMARY KEY, %1)").arg(types));
        db.database->ExecuteSQL("INSERT INTO shownvalues (id) VALUES (1)");
    }
    void TearDown() override { db.database->ExecuteSQL("DROP TABLE shownvalues"); }

    // Whether the check finds the row as the form was shown it, with `shown` set, once another
    // program has set `change`.
    bool sameAfter(const QString& shown, const QString& change) {
        elsewhere(shown);
        const ShownRow row(*stored());
        elsewhere(change);
        return row.sameAs(*stored());
    }

    // The row as stored now, read as the form reads it.
    std::unique_ptr<RowSet> stored() { return db.database->SelectSQL("SELECT * FROM shownvalues WHERE id = 1"); }
    void elsewhere(const QString& set) {
        db.secondConnection()->ExecuteSQL("UPDATE shownvalues SET " + set + " WHERE id = 1");
    }

    TrackingDatabase db{GetParam(), {}};
};

TEST_P(ShownRowTest, AChangeIsSeenByTheValuesOwnTypeAndAnotherSpellingIsNone) {
    const bool sqlite = GetParam() == TrackingDatabase::SQLite;
    const QString shown = "whole = 9007199254740993, reals = 0.1, decimals = 0.12345678901234567891, word = 'abc'";
    const struct {
        QString change;
        bool changed;
    } cases[] = {
        {"whole = 9007199254740993", false},
        {"whole = 9007199254740992", true},  // the same double, another whole number: beyond 2^53
        {"whole = -9007199254740993", true},
        {"reals = 0.1", false},
        {"reals = 1e-1", false},
        {"reals = 0.10000000000000002", true},
        {"decimals = 0.12345678901234567891", false},
        // A decimal with more digits than a double holds: SQLite keeps a double of it, the servers every digit.
        {"decimals = 0.12345678901234567892", !sqlite},
        {"word = 'abc'", false},
        {"word = 'ABC'", true},
        {"word = 'abc '", true},
    };
    for (const auto& c : cases) EXPECT_EQ(sameAfter(shown, c.change), !c.changed) << c.change.toStdString();
}

// SQLite holds any value in a column of no type, and bytes in any column: a number may come
// back as another kind of number, or as its text in bytes.
TEST_P(ShownRowTest, ANumberSpelledAnotherWayIsTheSameUnlessItIsAnotherNumber) {
    if (GetParam() != TrackingDatabase::SQLite) GTEST_SKIP() << "only SQLite spells a stored number another way";
    const struct {
        QString shown;
        QString change;
        bool changed;
    } cases[] = {
        {"anything = 45", "anything = 45.0", false},
        {"anything = 45", "anything = 45.5", true},
        {"anything = 9007199254740993", "anything = 9007199254740992.0", true},
        {"anything = 0.0", "anything = -0.0", false},
        {"reals = 5.5", "reals = CAST('5.50' AS BLOB)", false},
        {"reals = 5.5", "reals = CAST('5.5x' AS BLOB)", true},
        {"whole = 9007199254740993", "whole = CAST('9007199254740993' AS BLOB)", false},
        {"whole = 9007199254740993", "whole = CAST('9007199254740992' AS BLOB)", true},
        {"anything = 'Infinity'", "anything = 1e999", false},
        {"anything = 'inf'", "anything = 1e999", true},
        {"anything = 'abc'", "anything = CAST('abc' AS BLOB)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameAfter(c.shown, c.change), !c.changed) << (c.shown + " then " + c.change).toStdString();
}

RUN_ON_EVERY_ENGINE(ShownRowTest);

}  // namespace
