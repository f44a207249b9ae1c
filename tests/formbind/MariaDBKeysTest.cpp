// MariaDB columns whose values a signed 64-bit integer or a double does not hold as stored:
// unsigned BIGINTs over their whole range and single-precision numbers, as values and as keys, and
// BIT keys, which are read as bytes.
// Each row is shown, edited and deleted, and what is stored is read back on a second connection.
#include "formbind/controls/NumberField.h"
#include "formbind/controls/TextField.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TestServers.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// The stored rows as "key: note", read on a second connection in key order; `keyText` gives a key's text.
QStringList storedNotes(const QString& keyText) {
    QStringList rows;
    for (auto row = TestServers::mySQL()->SelectSQL("SELECT " + keyText + ", note FROM probe_keys ORDER BY k");
         !row->AfterLastRow(); row->MoveToNextRow())
        rows << row->ColumnAt(0).StringValue() + ": " + row->ColumnAt(1).StringValue();
    return rows;
}

struct KeyCase {
    const char* name;
    const char* keyType;
    QStringList keys;  // as the server writes them, in key order
    QString keyText = "CAST(k AS CHAR)";
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class MariaDBKeysTest : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override {
        database->ExecuteSQL("DROP TABLE IF EXISTS probe_keys");
        database->ExecuteSQL(QString("CREATE TABLE probe_keys (k %1 PRIMARY KEY, note TEXT)").arg(GetParam().keyType));
        for (const QString& key : GetParam().keys)
            database->ExecuteSQL(QString("INSERT INTO probe_keys VALUES (%1, 'note %1')").arg(key));
        note = window.add<TextField>("txtNote", "note");
        ASSERT_TRUE(window.open());
    }
    void expectNoMessage() { EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString(); }

    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TestServers::mySQL();
    ValueControlWindow window{database, "probe_keys", "note"};
    TextField* note = nullptr;
};

TEST_P(MariaDBKeysTest, EveryRowIsShownEditedAndDeletedByItsKey) {
    const QStringList keys = GetParam().keys;
    ASSERT_EQ(window.list->RowCount(), keys.size());
    QStringList expected;
    for (int row = 0; row < keys.size(); ++row) {
        window.list->setSelectedRowIndex(row);
        const QString listed = window.list->CellTextAt(row, 0);
        EXPECT_EQ(note->text(), listed);
        window.press("Edit");
        note->setText(listed + ", edited");
        window.press("Edit");
        expectNoMessage();
        EXPECT_EQ(note->text(), listed + ", edited");
    }
    for (const QString& key : keys) expected << key + ": note " + key + ", edited";
    EXPECT_EQ(storedNotes(GetParam().keyText), expected);

    while (window.list->RowCount() > 0) {
        window.list->setSelectedRowIndex(0);
        ui->answers.enqueue(ui::Answer::Action);
        window.press("Delete");
        expectNoMessage();
    }
    EXPECT_EQ(storedNotes(GetParam().keyText), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MariaDBKeysTest,
    ::testing::Values(KeyCase{"UnsignedBigint", "BIGINT UNSIGNED", {"1", "9223372036854775808", "18446744073709551615"}},
                      KeyCase{"SinglePrecision", "FLOAT", {"-2.5", "0.1", "3.3"}},
                      KeyCase{"Bit", "BIT(8)", {"5", "200"}, "CAST(k + 0 AS CHAR)"}),
    [](const auto& info) { return std::string(info.param.name); });

// An unsigned BIGINT is shown, compared and stored over its whole range.
TEST(MariaDBUnsignedValueTest, AnUnsignedBigintIsShownAndStoredOverItsWholeRange) {
    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TestServers::mySQL();
    database->ExecuteSQL("DROP TABLE IF EXISTS probe_keys");
    database->ExecuteSQL("CREATE TABLE probe_keys (k INT AUTO_INCREMENT PRIMARY KEY, note TEXT, big BIGINT UNSIGNED)");
    database->ExecuteSQL("INSERT INTO probe_keys (note, big) VALUES ('top', 18446744073709551615)");
    ValueControlWindow window{database, "probe_keys", "note"};
    auto* big = window.add<NumberField>("numBig", "big");
    ASSERT_TRUE(window.open());
    EXPECT_EQ(big->text().toStdString(), "18446744073709551615");
    const auto stored = [] {
        return TestServers::mySQL()->SelectSQL("SELECT CAST(big AS CHAR) FROM probe_keys")->ColumnAt(0).StringValue();
    };

    window.press("Edit");
    big->selectAll();
    big->insert("18446744073709551614");
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(stored().toStdString(), "18446744073709551614");
    EXPECT_EQ(big->text().toStdString(), "18446744073709551614");

    // Shown as stored, it is no change.
    window.press("Edit");
    big->selectAll();
    big->insert("18446744073709551614");
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(stored().toStdString(), "18446744073709551614");
}

}  // namespace
