// MariaDB outside strict mode stores a value it cannot hold otherwise than given (a text cut to its
// column, a number held at its column's bound) and only warns. A save the server warns about so is
// refused as in strict mode: the form tells the column and the server's words, keeps what was
// typed, and nothing is stored. What is stored is read back on a second connection.
#include "formbind/controls/NumberField.h"
#include "formbind/controls/TextField.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TestServers.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

const QString kCutCode = "Data truncated for column 'code' at row 1";
const QString kBoundN = "Out of range value for column 'n' at row 1";

QString refused(const QStringList& warnings) {
    return "Error: The server would not store the values as given: " + warnings.join("; ") + ".";
}

// The stored rows as "id|code|n", read on a second connection in key order.
QStringList storedRows() {
    QStringList rows;
    for (auto row = TestServers::mySQL()->SelectSQL("SELECT id, code, n FROM cut ORDER BY id"); !row->AfterLastRow();
         row->MoveToNextRow())
        rows << row->ColumnAt(0).StringValue() + "|" + row->ColumnAt(1).StringValue() + "|" +
                    row->ColumnAt(2).StringValue();
    return rows;
}

class MariaDBWarningsTest : public ::testing::Test {
protected:
    void SetUp() override {
        database->ExecuteSQL("DROP TABLE IF EXISTS cut");
        database->ExecuteSQL("CREATE TABLE cut (id INT AUTO_INCREMENT PRIMARY KEY, code VARCHAR(3), n TINYINT)");
        database->ExecuteSQL("INSERT INTO cut (code, n) VALUES ('abc', 1)");
        // The form's own session, as a server set up without strict mode would have it.
        database->ExecuteSQL("SET SESSION sql_mode = ''");
        code = window.add<TextField>("txtCode", "code");
        n = window.add<NumberField>("numN", "n");
        ASSERT_TRUE(window.open());
    }

    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TestServers::mySQL();
    ValueControlWindow window{database, "cut", "code"};
    TextField* code = nullptr;
    NumberField* n = nullptr;
};

TEST_F(MariaDBWarningsTest, AnEditTheServerWouldStoreOtherwiseIsRefusedAndKeptAsTyped) {
    const struct {
        const char* what;
        QString code, n;
        QStringList warnings;
    } cases[] = {
        {"a text too long", "abcdef", "1", {kCutCode}},
        {"a number out of range", "abc", "1000", {kBoundN}},
        {"both", "abcdef", "1000", {kCutCode, kBoundN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->messages.clear();
        window.press("Edit");
        code->setText(c.code);
        n->setText(c.n);
        window.press("Edit");
        EXPECT_EQ(ui->messages.join("; ").toStdString(), refused(c.warnings).toStdString());
        EXPECT_TRUE(window.connection->IsEditingRow());
        EXPECT_EQ(code->text(), c.code);
        EXPECT_EQ(n->text(), c.n);
        EXPECT_EQ(window.list->CellTextAt(0, 0), "abc");
        EXPECT_FALSE(window.connection->IsTransactionActive());
        EXPECT_EQ(storedRows().join(", ").toStdString(), "1|abc|1");
        window.press("Undo");
    }

    // What the columns hold is saved as ever.
    ui->messages.clear();
    window.press("Edit");
    code->setText("xyz");
    n->setText("127");
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(storedRows().join(", ").toStdString(), "1|xyz|127");
}

TEST_F(MariaDBWarningsTest, ANewRowTheServerWouldStoreOtherwiseIsRefusedAndKeptAsTyped) {
    window.press("New");
    code->setText("abcdef");
    n->setText("1000");
    window.press("Edit");
    EXPECT_EQ(ui->messages.join("; ").toStdString(), refused({kCutCode, kBoundN}).toStdString());
    EXPECT_TRUE(window.connection->IsNewRowPending());
    EXPECT_EQ(code->text(), "abcdef");
    EXPECT_EQ(storedRows().join(", ").toStdString(), "1|abc|1");

    code->setText("new");
    n->setText("-128");
    window.press("Edit");
    EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
    EXPECT_FALSE(window.connection->IsNewRowPending());
    // The key the refused insert drew stays drawn.
    const QStringList stored = storedRows();
    EXPECT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored.value(1).endsWith("|new|-128")) << stored.join(", ").toStdString();
}

}  // namespace
