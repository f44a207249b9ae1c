// A text another program stored as bytes that are not UTF-8, as a text or as a blob: showing the
// reading says which of its texts holds them and that a save of a change replaces them; left
// alone, they stay as stored byte for byte, in their storage class.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

namespace {

// How another program stored the bytes: "text" or "blob", as SQLite's typeof() names it.
using StorageClass = const char*;

class NotUtf8TextTest : public ::testing::TestWithParam<StorageClass> {
protected:
    void SetUp() override {
        // "a", a lead byte with no continuation, "(b"
        db.secondConnection()->ExecuteSQL("UPDATE tracking SET comment = " + bytes("61C32862") + " WHERE id = 1");
        ASSERT_TRUE(window.waitForOpening());
    }

    // The bytes of that hex text, as the storage class of the test holds them.
    static QString bytes(const char* hex) {
        const QString blob = QString("X'%1'").arg(hex);
        return QString(GetParam()) == "blob" ? blob : QString("CAST(%1 AS TEXT)").arg(blob);
    }

    QString storedHex(qint64 key, const QString& column) const { return storedAs("hex", key, column); }
    QString storedClass(qint64 key, const QString& column) const { return storedAs("typeof", key, column); }

    QString storedAs(const char* function, qint64 key, const QString& column) const {
        return db.secondConnection()
            ->SelectSQL(QString("SELECT %1(%2) FROM tracking WHERE id = %3").arg(function, column).arg(key))
            ->ColumnAt(0)
            .StringValue();
    }

    void show(int row) {
        window.list->setSelectedRowIndex(row == 0 ? 1 : 0);
        window.list->setSelectedRowIndex(row);
    }

    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(NotUtf8TextTest, ShowingTheReadingTellsOfItOnceAndOnlyAChangeReplacesTheBytes) {
    const QStringList told{"This record's comment holds bytes that are not text, shown as \"\uFFFD\". They are kept as "
                           "stored unless you change the comment; saving a change to it stores \"\uFFFD\" in their place."};
    show(0);
    EXPECT_EQ(window.txtComments->text(), "a\uFFFD(b");
    EXPECT_EQ(ui->messages, told);

    // Shown again, it is not told again; an edit of another value leaves the bytes as they are.
    show(0);
    window.press("Edit");
    window.numAmount->setText("7");
    window.press("Edit");
    EXPECT_DOUBLE_EQ(db.stored(1, "amount").toDouble(), 7);
    EXPECT_EQ(storedHex(1, "comment"), "61C32862");
    EXPECT_EQ(storedClass(1, "comment"), GetParam());
    EXPECT_EQ(ui->messages, told);

    // A change of the text stores what the form shows, as it said.
    window.press("Edit");
    window.txtComments->setText(window.txtComments->text() + "C");
    window.press("Edit");
    EXPECT_EQ(storedHex(1, "comment"), "61EFBFBD286243");
    EXPECT_EQ(storedClass(1, "comment"), "text");
    EXPECT_EQ(ui->messages, told);
}

TEST_P(NotUtf8TextTest, SeveralSuchTextsAreNamedTogether) {
    db.secondConnection()->ExecuteSQL("UPDATE tracking SET activity = " + bytes("52756EFF") +
                                      ", comment = " + bytes("FE") + " WHERE id = 3");
    show(2);
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last(), QString{"This record's activity and comment hold bytes that are not text, shown as "
                                        "\"\uFFFD\". They are kept as stored unless you change these texts; saving a "
                                        "change to one stores \"\uFFFD\" in place of its bytes."});
}

INSTANTIATE_TEST_SUITE_P(StorageClasses, NotUtf8TextTest, ::testing::Values("text", "blob"),
                         [](const ::testing::TestParamInfo<StorageClass>& info) { return std::string(info.param); });

}  // namespace
