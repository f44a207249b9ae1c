#include "app/App.h"
#include "reports/PdfReportFile.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportFitness.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/ReportTable.h"
#include "tests/support/TrackingTable.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

// Readings whose texts do not fit the report's columns: too long, on several lines, or in
// a script the report's own font lacks.
namespace {

using PdfReadBack::Word;
using ReportTable::HeaderHeight;
using ReportTable::wordsOfRow;
const auto& kRules = ReportTable::Rules;

struct Reading {
    const char* amount;  // an SQL literal
    QString comment;
};

class ReportTextTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        App::instance().myName = "Robin Example";
    }

    // Writes the report, its layout changed by `change` if any, over the readings, a minute
    // apart in the given order, and returns the PDF.
    QString reportOf(const QList<Reading>& readings, const QString& activity = "Running",
                     const std::function<void(ReportFitness&)>& change = {}) {
        const QString file = folder_.filePath("Vantrel.sqlite");
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, kCreateTrackingTable, nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        for (int i = 0; i < readings.size(); ++i) {
            const QString sql = QStringLiteral("INSERT INTO Tracking (DateTime, Amount, MeasureType, Activity, "
                                               "Intensity, Comment) VALUES ('%1', %2, 'Steps', ?, 'High', ?)")
                                    .arg(stamp(i), readings[i].amount);
            sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &insert, nullptr);
            const QByteArray activityText = activity.toUtf8(), comment = readings[i].comment.toUtf8();
            sqlite3_bind_text(insert, 1, activityText.constData(), activityText.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, comment.constData(), comment.size(), SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_finalize(insert);
        }
        sqlite3_close(db);
        return reportOfFile(file, change);
    }

    // Writes the report over every reading of the data file and returns the PDF.
    QString reportOfFile(const QString& file, const std::function<void(ReportFitness&)>& change = {}) {
        const QString pdf = folder_.filePath("report.pdf");
        ReportDatabase database(file);
        database.connect();
        auto rows = database.select({"SELECT * FROM Tracking ORDER BY DateTime", {}});
        ReportFitness report;
        report.myName = App::instance().myName;
        report.Date = ui->clock.date();
        if (change) change(report);
        PdfReportFile::write(report, *rows, pdf, "Vantrel PDF Report", "Vantrel");
        return pdf;
    }

    static QString stamp(int i) {
        return QDateTime(QDate(2025, 1, 1), QTime(6, 0)).addSecs(60 * i).toString("yyyy-MM-dd HH:mm:ss");
    }

    QTemporaryDir folder_;
    ScopedRecordingUi ui;
};

TEST_F(ReportTextTest, TextsLongerThanTheirColumnsAreCutWithAnEllipsisInsideTheirColumns) {
    App::instance().myName = QString("A user's name far longer than the title line has room for, ").repeated(2);
    const QString pdf =
        reportOf({{"1.23456789012346e+16", "A comment far longer than the room its column gives it on the page"},
                  {"-98765432109876.5", QString(200, 'W')},
                  {"12", "Short"}});
    const QList<Word> words = PdfReadBack::words(pdf, 1);
    ASSERT_FALSE(words.isEmpty());
    const double pageWidth = PdfReadBack::info(pdf)["Page size"].section(' ', 0, 0).toDouble();

    for (const Word& w : words) EXPECT_LE(w.xMax, pageWidth + 0.5) << w.text.toStdString() << " runs off the page";
    // The user's name in the title line ends with an ellipsis where the table ends.
    QList<Word> titleLine;
    for (const Word& w : words)
        if (w.yMax < HeaderHeight / 2 + 12 && w.yMin > 0) titleLine << w;
    ASSERT_FALSE(titleLine.isEmpty());
    for (const Word& w : titleLine) EXPECT_LE(w.xMax, kRules[6] + 0.5) << w.text.toStdString() << " runs past the table";
    EXPECT_TRUE(PdfReadBack::pageText(pdf, 1).contains(QRegularExpression(QString::fromUtf8("Name: A user's name far [A-Za-z', ]+…"))));
    for (int row = 0; row < 3; ++row) {
        ASSERT_FALSE(wordsOfRow(words, row).isEmpty()) << "row " << row;
        // Every word lies between two neighbouring rules: none reaches into the next column.
        EXPECT_EQ(ReportTable::cellsOfRow(words, row).strays, QStringList()) << "row " << row;
    }

    const QString text = PdfReadBack::pageText(pdf, 1);
    for (const char* cut : {"A comment far [a-z ]+…", "1\\.2345678\\d*…", "-98765432\\d*…", "WWW+…"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(cut)))) << cut << " in\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\\bShort\\b")));
    EXPECT_TRUE(text.contains(QRegularExpression("\\b12\\b")));
    // The date and time still fit whole, with the rest of the row cut beside them.
    EXPECT_EQ(PdfReadBack::dateTimes(pdf), (QStringList{stamp(0), stamp(1), stamp(2)}));
}

TEST_F(ReportTextTest, EachLineBreakOfATextPrintsAsOneSpace) {
    // The first reading is the same text typed on one line.
    const QStringList breaks = {" ", "\n", "\r\n", "\r", "\v", "\f", QString(QChar(0x85)), QString(QChar(0x2028)),
                                QString(QChar(0x2029))};
    QList<Reading> readings;
    for (const QString& lineBreak : breaks) readings << Reading{"1", "uphill" + lineBreak + "again"};
    readings << Reading{"1", "two\n\nbreaks"};
    const QString pdf = reportOf(readings);
    const QList<Word> words = PdfReadBack::words(pdf, 1);

    auto commentWords = [&](int row) {
        QList<Word> found;
        for (const Word& w : wordsOfRow(words, row))
            if (w.xMin > kRules[5]) found << w;
        return found;
    };
    const QList<Word> typedOnOneLine = commentWords(0);
    ASSERT_EQ(typedOnOneLine.size(), 2);
    for (int row = 1; row < breaks.size(); ++row) {
        const QList<Word> printed = commentWords(row);
        ASSERT_EQ(printed.size(), 2) << "row " << row;
        EXPECT_EQ(printed[0].text, "uphill");
        EXPECT_EQ(printed[1].text, "again");
        // One space apart, exactly as the text typed with a space.
        EXPECT_NEAR(printed[1].xMin, typedOnOneLine[1].xMin, 0.01) << "row " << row;
        EXPECT_NEAR(printed[1].yMin, printed[0].yMin, 0.01) << "row " << row;
    }
    // Two breaks are two spaces.
    const QList<Word> twice = commentWords(breaks.size());
    ASSERT_EQ(twice.size(), 2);
    EXPECT_GT(twice[1].xMin - twice[0].xMax, typedOnOneLine[1].xMin - typedOnOneLine[0].xMax + 1);
}

// Emoji are drawn from an outline font the PDF can embed, so that each reaches the page as its
// character; a joiner sequence may print as its parts.
TEST_F(ReportTextTest, EmojiReachThePdfAsTheirCharacters) {
    const QString emoji = QString::fromUtf8("emoji 🏃‍♀️💪🔥 done 👍🏽");
    App::instance().myName = emoji;
    const QString pdf = reportOf({{"1", QString::fromUtf8("🔥💪 ok")}}, QString::fromUtf8("🏃‍♀️ 👍🏽"));
    const auto parts = [](QString text) {
        return text.remove(QChar(0x200D)).remove(QChar(0xFE0F)).simplified();
    };
    const QString text = parts(PdfReadBack::pageText(pdf, 1));
    for (const QString& expected : {emoji, QString::fromUtf8("🔥💪 ok"), QString::fromUtf8("🏃‍♀️ 👍🏽")})
        EXPECT_TRUE(text.contains(parts(expected))) << parts(expected).toStdString() << " in\n" << text.toStdString();

    // The name is underlined in one line from its first letter to its last emoji.
    QList<Word> name;
    for (const Word& w : PdfReadBack::words(pdf, 1))
        if (w.yMax < HeaderHeight / 2 + 12 && w.xMin > 3.42 * 72 - 2) name << w;
    ASSERT_FALSE(name.isEmpty());
    constexpr int Dpi = 144;
    const QImage page = PdfReadBack::renderPage(pdf, 1, Dpi);
    const auto dots = [](double points) { return int(points * Dpi / 72); };
    bool underlined = false;
    for (int y = dots(name.first().yMax - 3); y <= dots(name.first().yMax + 4) && !underlined; ++y) {
        int dark = 0;
        for (int x = dots(name.first().xMin); x < dots(name.last().xMax); ++x) dark += qGray(page.pixel(x, y)) < 128;
        underlined = dark >= dots(name.last().xMax) - dots(name.first().xMin) - 2;
    }
    EXPECT_TRUE(underlined);
}

// A page's values are drawn together, font by font. Emoji of one font in fields of two sizes
// still reach the PDF as the characters each field shows, in whichever order they come.
TEST_F(ReportTextTest, EmojiInFieldsOfTwoSizesReachThePdfAsTheirCharacters) {
    const QString pdf = reportOf({{"1", QString::fromUtf8("🔥")}, {"2", QString::fromUtf8("👍")}},
                                 QString::fromUtf8("💪"), [](ReportFitness& report) { report.fldActivity->TextSize = 8; });
    const QList<Word> words = PdfReadBack::words(pdf, 1);
    for (const auto& [row, comment] : {std::pair{0, "🔥"}, std::pair{1, "👍"}}) {
        const QStringList cells = ReportTable::cellsOfRow(words, row).texts;
        ASSERT_EQ(cells.size(), 6) << "row " << row;
        EXPECT_EQ(cells[3], QString::fromUtf8("💪")) << "row " << row;
        EXPECT_EQ(cells[5], QString::fromUtf8(comment)) << "row " << row;
    }
}

TEST_F(ReportTextTest, ChineseTextReachesThePdfWhole) {
    QProcess fonts;
    fonts.start("fc-list", {":lang=zh"});
    fonts.waitForFinished();
    ASSERT_FALSE(fonts.readAllStandardOutput().trimmed().isEmpty()) << "no font with Chinese glyphs (scripts/deps.sh)";

    const QString pdf = reportOf({{"3", QString::fromUtf8("后面很累")}}, QString::fromUtf8("跑步"));
    const QString text = PdfReadBack::pageText(pdf, 1);
    EXPECT_TRUE(text.contains(QString::fromUtf8("后面很累"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("跑步"))) << text.toStdString();
}

// However long a value is and however many lines it has, it is cut in its own cell, and the
// row's other cells stay whole and legible beside it.
TEST_F(ReportTextTest, ValuesOfAnyLengthAndLinesAreCutInTheirCells) {
    const QString file = folder_.filePath("Vantrel.sqlite");
    writeTrackingFile(file, ReportTable::LongComments);
    ReportTable::expectLongCommentsInTheirCells(reportOfFile(file));
}

}  // namespace
