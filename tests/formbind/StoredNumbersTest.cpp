// Number fields over columns of every numeric kind: a stored number is shown with every
// digit it holds, and a typed one is stored as typed, read back on a second connection.
#include "formbind/controls/NumberField.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/ScopedLocale.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class StoredNumbersTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    bool onServer() const { return GetParam() != TrackingDatabase::SQLite; }

    // A column of that declaration, holding `literal` in every reading, with a number field over it.
    NumberField* addField(const QString& declaration, const QString& literal) {
        const QString name = declaration.section(' ', 0, 0);
        db.database->ExecuteSQL("ALTER TABLE tracking ADD COLUMN " + declaration);
        db.database->ExecuteSQL(QString("UPDATE tracking SET %1 = %2").arg(name, literal));
        return window.add<NumberField>(qPrintable("num" + name), qPrintable(name));
    }

    qint64 shownKey() const { return window.connection->CurrentPrimaryKeyValue().toLongLong(); }
    // The stored value of the reading shown, as the server writes it in text.
    std::string storedText(const QString& column) const {
        const QString text = GetParam() == TrackingDatabase::PostgreSQL ? "%1::text" : "CAST(%1 AS CHAR)";
        auto second = db.secondConnection();
        return second->SelectSQL("SELECT " + text.arg(column) + " FROM tracking WHERE id = " + second->Placeholder(1),
                                 {shownKey()})
            ->ColumnAt(0)
            .StringValue()
            .toStdString();
    }
    QVariant stored(const QString& column) const { return db.stored(shownKey(), column); }

    // Edits the reading shown, pasting each text into its field, then saves it.
    void editAndSave(const QList<std::pair<NumberField*, QString>>& typed) {
        window.press("Edit");
        for (const auto& [field, text] : typed) {
            field->selectAll();
            field->insert(text);
        }
        window.press("Edit");
    }

    ScopedLocale locale{"en_US"};
    ScopedRecordingUi ui;
    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ValueControlWindow window{db.database};
};

TEST_P(StoredNumbersTest, WholeAndRealNumbersAreShownAsStoredAndStoredAsTyped) {
    NumberField* whole = addField("whole BIGINT", "9007199254740993");
    NumberField* fraction = addField("fraction DOUBLE PRECISION", "0.1234567890123456");
    ASSERT_TRUE(window.open());
    EXPECT_EQ(whole->text().toStdString(), "9007199254740993");
    EXPECT_EQ(fraction->text().toStdString(), "0.1234567890123456");

    // One past the stored whole number is a change, however near a double takes them.
    window.press("Edit");
    whole->selectAll();
    whole->insert("9007199254740992");
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    window.press("Undo");

    editAndSave({{whole, "1234567890123456"}, {fraction, "0.9876543210987654"}});
    EXPECT_EQ(stored("whole").toLongLong(), 1234567890123456);
    EXPECT_EQ(stored("fraction").toDouble(), 0.9876543210987654);
    editAndSave({{whole, "-9007199254740993"}});
    EXPECT_EQ(stored("whole").toLongLong(), -9007199254740993);
    EXPECT_EQ(whole->text().toStdString(), "-9007199254740993");
    EXPECT_EQ(fraction->text().toStdString(), "0.9876543210987654");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

TEST_P(StoredNumbersTest, DecimalsKeepEveryDigitAndASinglePrecisionColumnShowsItsOwnValue) {
    if (!onServer()) GTEST_SKIP() << "SQLite holds a decimal as a double and has no single-precision column";
    const bool postgreSQL = GetParam() == TrackingDatabase::PostgreSQL;
    NumberField* exact = addField("exact NUMERIC(30,10)", "12345678901234567890.1234567890");
    NumberField* single = addField(postgreSQL ? "single REAL" : "single FLOAT", "0.1");
    ASSERT_TRUE(window.open());
    EXPECT_EQ(exact->text().toStdString(), "12345678901234567890.1234567890");
    EXPECT_EQ(single->text().toStdString(), "0.1");

    editAndSave({});
    EXPECT_EQ(storedText("exact"), "12345678901234567890.1234567890");
    EXPECT_EQ(storedText("single"), "0.1");

    editAndSave({{exact, "12345678.12345678"}, {single, "0.3"}});
    EXPECT_EQ(storedText("exact"), "12345678.1234567800");
    EXPECT_EQ(storedText("single"), "0.3");
    editAndSave({{exact, "-98765432109876543210.0123456789"}});
    EXPECT_EQ(storedText("exact"), "-98765432109876543210.0123456789");
    EXPECT_EQ(exact->text().toStdString(), "-98765432109876543210.0123456789");
    EXPECT_EQ(single->text().toStdString(), "0.3");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

TEST_P(StoredNumbersTest, ADecimalWithoutAScaleKeepsTheDigitsTyped) {
    if (GetParam() != TrackingDatabase::PostgreSQL) GTEST_SKIP() << "only PostgreSQL has a decimal without a scale";
    NumberField* loose = addField("loose NUMERIC", "5");
    ASSERT_TRUE(window.open());
    EXPECT_EQ(loose->text().toStdString(), "5");
    for (const char* typed : {"0.10", "12.500", "-3.0", "0.1"}) {
        SCOPED_TRACE(typed);
        editAndSave({{loose, typed}});
        EXPECT_EQ(storedText("loose"), typed);
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// A whole number beyond 64 bits that the column refuses is named in the message as typed, not as the
// double nearest to it.
TEST_P(StoredNumbersTest, AWholeNumberTheColumnRefusesIsNamedAsTyped) {
    if (GetParam() != TrackingDatabase::PostgreSQL) GTEST_SKIP() << "only PostgreSQL names the value it refuses";
    NumberField* whole = addField("whole BIGINT", "7");
    ASSERT_TRUE(window.open());
    editAndSave({{whole, "18446744073709551616"}});
    EXPECT_EQ(ui->messages.join("; ").toStdString(), "Error: value \"18446744073709551616\" is out of range for type bigint");
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_EQ(whole->text().toStdString(), "18446744073709551616");
    EXPECT_EQ(storedText("whole"), "7");
}

// A column of fixed scale rounds what was typed: the form shows the number as stored, and the
// next edit compares against it.
TEST_P(StoredNumbersTest, ASavedNumberIsShownAsTheColumnStoresIt) {
    if (!onServer()) GTEST_SKIP() << "SQLite stores a number as typed";
    NumberField* money = addField("money NUMERIC(6,2)", "1.50");
    ASSERT_TRUE(window.open());
    editAndSave({{money, "1.239"}});
    EXPECT_EQ(storedText("money"), "1.24");
    EXPECT_EQ(money->text().toStdString(), "1.24");

    window.press("Edit");
    money->selectAll();
    money->insert("1.239");
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    money->selectAll();
    money->insert("1.24");
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// A field with decimal places lays a stored number out with them when the user tabs through it
// ("5" becomes "5.00"): that is the number shown, not a change. No Undo, and choosing another
// reading asks nothing.
TEST_P(StoredNumbersTest, LayingANumberOutWithItsDecimalPlacesIsNoChange) {
    const struct {
        const char* declaration;
        const char* stored;
        const char* laidOut;
    } cases[] = {
        {"serving DOUBLE PRECISION", "5", "5.00"},
        {"counted INTEGER", "7", "7.00"},
        {"helping NUMERIC(6,3)", "1.5", "1.50"},
    };
    QList<NumberField*> fields;
    for (const auto& c : cases) {
        fields << addField(c.declaration, c.stored);
        fields.back()->DecimalPlaces = 2;
    }
    ASSERT_TRUE(window.open());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(cases[i].declaration);
        window.press("Edit");
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(fields[i], &leaving);
        ASSERT_EQ(fields[i]->text().toStdString(), cases[i].laidOut);
        EXPECT_FALSE(window.segmentEnabled("Undo"));
        window.list->setSelectedRowIndex(1);
        EXPECT_TRUE(ui->questions.isEmpty());
        ui->questions.clear();
        window.press("Undo");
        window.list->setSelectedRowIndex(0);
    }
}

RUN_ON_EVERY_ENGINE(StoredNumbersTest);

}  // namespace
