// Amounts that no reading could have: typed ones a save refuses, and stored ones another
// program wrote, which are shown as a word and kept by an edit that does not touch them.
#include "tests/windows/MainWindowFixture.h"

#include "formbind/controls/ComboBox.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/TextArea.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <functional>
#include <limits>
#include <vector>

namespace {

void sendKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

class MainWindowAmountTest : public MainWindowFixture {
protected:
    // The stored amount of the reading at that date and time, with SQLite's name of its type.
    QString storedAmount(const QString& dateTime) const {
        SQLiteDatabase db(home.dataFile());
        auto row = db.SelectSQL("SELECT typeof(Amount), Amount FROM Tracking WHERE DateTime = ?", {dateTime});
        return row->ColumnAt(0).StringValue() + " " + row->ColumnAt(1).StringValue();
    }
};

TEST_F(MainWindowAmountTest, AnAmountThatIsNoNumberOrHasTooManyDigitsIsRefusedByNameAndNothingIsStored) {
    Window1* window = open();
    FormBind::NumberField* amount = window->numAmount();
    window->SearchResults()->setSelectedRowIndex(1);
    ASSERT_EQ(amount->text(), "320");
    const QByteArray before = TempHome::readFile(home.dataFile());
    struct Case {
        const char* what;
        std::function<void()> enter;
        QString shown;
        QString message;
    };
    std::vector<Case> cases = {
        {"400 digits pasted", [&] { amount->selectAll(); amount->insert(QString(400, '9')); }, QString(400, '9'),
         "The value of numAmount has too many digits to be stored as a number."},
        // The field lets a minus through wherever the caret is at the start.
        {"a second minus typed at the start",
         [&] {
             amount->selectAll();
             sendKey(amount, Qt::Key_5, "5");
             for (int minus = 0; minus < 2; ++minus) {
                 sendKey(amount, Qt::Key_Home);
                 sendKey(amount, Qt::Key_Minus, "-");
             }
         },
         "--5", "The value of numAmount is not a number."},
        // Letters come only from a paste; dropping them would store 15 and 12.
        {"1e5 pasted", [&] { amount->selectAll(); amount->insert("1e5"); }, "1e5",
         "The value of numAmount is not a number."},
        {"12abc pasted", [&] { amount->selectAll(); amount->insert("12abc"); }, "12abc",
         "The value of numAmount is not a number."},
    };
    // A separator that groups no digits by three is no layout of the amount: dropped, "2,5" was
    // stored as 25. Leaving the field keeps such a text as pasted.
    for (const char* pasted : {"2,5", "1,25", "1,2,3", "1 5"}) {
        cases.push_back({pasted,
                         [&, pasted] {
                             amount->selectAll();
                             amount->insert(pasted);
                             leave(amount);
                         },
                         pasted, "The value of numAmount is not a number."});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->messages.clear();
        press(window, "Edit");
        c.enter();
        press(window, "Done");
        EXPECT_EQ(ui->messages, QStringList{c.message});
        // The edit goes on with what was typed, for the user to mend or undo.
        EXPECT_TRUE(window->cmbMeasureType()->isEnabled());
        EXPECT_EQ(window->EditingButton1()->SegmentCaption(3), "Done");
        EXPECT_EQ(amount->text(), c.shown);
        EXPECT_EQ(storedAmount("2026-03-02 18:40:00"), "real 320");
        EXPECT_EQ(listRows(window)[1], "2026-03-02 18:40:00 | 320 | Calories Burned");
        press(window, "Undo");
        EXPECT_EQ(amount->text(), "320");
    }
    EXPECT_EQ(TempHome::readFile(home.dataFile()), before);
}

TEST_F(MainWindowAmountTest, AStoredInfinityShowsAsAWordAndAnEditOfAnotherValueKeepsIt) {
    const double inf = std::numeric_limits<double>::infinity();
    Window1* window = open({{"2026-03-01 07:15:00", inf, "Steps", "Walking", "Low", "Another program's"},
                            {"2026-03-02 07:15:00", -inf, "Steps", "Walking", "Low", ""}});
    EXPECT_EQ(listRows(window), QStringList({"2026-03-01 07:15:00 | Infinity | Steps",
                                             "2026-03-02 07:15:00 | -Infinity | Steps"}));
    EXPECT_EQ(window->numAmount()->text(), "Infinity");

    press(window, "Edit");
    window->txtComments()->setText("Checked");
    press(window, "Done");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_FALSE(window->cmbMeasureType()->isEnabled());
    EXPECT_EQ(storedAmount("2026-03-01 07:15:00"), "real Infinity");
    EXPECT_EQ(listRows(window)[0], "2026-03-01 07:15:00 | Infinity | Steps");
    EXPECT_EQ(window->numAmount()->text(), "Infinity");
    SQLiteDatabase db(home.dataFile());
    EXPECT_EQ(db.SelectSQL("SELECT Comment FROM Tracking WHERE Amount > 1e308")->ColumnAt(0).StringValue(), "Checked");

    window->SearchResults()->setSelectedRowIndex(1);
    EXPECT_EQ(window->numAmount()->text(), "-Infinity");
}

}  // namespace
