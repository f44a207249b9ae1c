// A reading with a long comment in the main window's comment area, as the user waits for it:
// selecting the reading in the list until its comment is painted, scrolling through the comment
// (the scroll bar moved to the end in 20 steps, each painted), and typing 20 characters at its
// end while the reading is edited, each key painted. For each, the whole time and the longest
// pause of the event loop, at 100,000, 1,000,000 and 2,000,000 characters, beside the same
// actions on a short comment. Three kinds of comment: one line without white space, which gives
// a text layout nowhere to wrap; one line of words; and many lines of words. Beside the pauses
// stands the longest pause of an event loop that only ticks for as long, and beside it all a
// bare QPlainTextEdit showing the line without white space at 100,000 characters. Each figure is
// the median of several runs.
#include "bench/BenchSupport.h"
#include "bench/TrackingData.h"
#include "bench/UserWait.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/FormBind.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"
#include "platform/db/SQLiteDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

constexpr int Runs = 5;
constexpr int Steps = 20;  // scroll steps, and keys typed
constexpr int ShortLength = 24;
const int kLengths[] = {100000, 1000000, 2000000};

struct Kind {
    const char* name;
    QString (*make)(int length);
};

QString repeatedTo(QStringView piece, int length) {
    QString text;
    text.reserve(length);
    while (text.size() < length) text += piece;
    text.truncate(length);
    return text;
}

const Kind kKinds[] = {
    {"one line without white space", [](int n) { return repeatedTo(u"0123456789abcdefghijklmnopqrstuvwxyz", n); }},
    {"one line of words", [](int n) { return repeatedTo(u"walked along the river at an easy pace, then ran uphill; ", n); }},
    {"many lines of words", [](int n) { return repeatedTo(u"walked along the river at an easy pace, then ran uphill\n", n); }},
};

// The main window's readings list and comment area, bound to the data file as the window binds
// them; the comment area at its size in the window.
class CommentWindow {
public:
    explicit CommentWindow(const QString& file) {
        window.resize(800, 620);
        connection = new FormBind::TableConnection(&window);
        connection->Table = "Tracking";
        list = new FormBind::QueryRowsListBox(&window);
        list->Table = "Tracking";
        list->Columns = QStringLiteral("DateTime,Amount,MeasureType");
        list->setColumnCount(3);
        list->setGeometry(9, 34, 373, 567);
        auto* search = new FormBind::SearchField(&window);
        search->Table = "Tracking";
        search->Columns = list->Columns;
        search->setGeometry(9, 6, 373, 24);
        comment = new FormBind::TextArea(&window);
        comment->Column = "Comment";
        comment->setGeometry(397, 501, 384, 100);
        comment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FormBind::OpenControls(&window);
        connection->Connection = std::make_shared<SQLiteDatabase>(file);
        connection->BindAllControls(&window);
        window.show();
        search->Search();
        while (list->IsFilling()) QCoreApplication::processEvents();
    }

    int rowOf(qint64 key) const {
        const int row = list->RowWithTag(key);
        if (row < 0) throw std::runtime_error("a reading is not listed");
        return row;
    }

    // Runs `step` `count` times, each from the event loop, then the action is done.
    bench::UserWait::Result steps(int count, const std::function<void(int)>& step) {
        int done = 0;
        std::function<void()> next = [&] {
            step(done);
            comment->viewport()->repaint();
            if (++done == count) wait_.markDone();
            else QTimer::singleShot(0, comment, next);
        };
        return wait_.measure([&] { QTimer::singleShot(0, comment, next); });
    }

    bench::UserWait::Result show(int row) {
        return steps(1, [&](int) { list->setSelectedRowIndex(row); });
    }

    bench::UserWait::Result scrollThrough() {
        QScrollBar* bar = comment->verticalScrollBar();
        return steps(Steps, [&](int step) { bar->setValue(bar->maximum() * (step + 1) / Steps); });
    }

    // Keys typed at the end of the comment while its reading is edited; the edit is then undone.
    bench::UserWait::Result typeAtEnd() {
        connection->EditRow();
        comment->setFocus();
        comment->moveCursor(QTextCursor::End);
        const bench::UserWait::Result result = steps(Steps, [&](int) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(comment, &key);
        });
        connection->UndoRowChanges();
        return result;
    }

    QWidget window;
    FormBind::TableConnection* connection;
    FormBind::QueryRowsListBox* list;
    FormBind::TextArea* comment;

private:
    bench::UserWait wait_;
};

struct Figures {
    std::vector<double> show, showPause, scroll, scrollPause, type, typePause;
    double worstPause() const {
        return std::max({bench::median(showPause), bench::median(scrollPause), bench::median(typePause)});
    }
    double cost() const { return bench::median(show) + bench::median(scroll) + bench::median(type); }
};

Figures measure(CommentWindow& window, int row, int shortRow) {
    Figures figures;
    for (int run = 0; run < Runs; ++run) {
        window.list->setSelectedRowIndex(shortRow);
        QCoreApplication::processEvents();
        const bench::UserWait::Result show = window.show(row);
        const bench::UserWait::Result scroll = window.scrollThrough();
        const bench::UserWait::Result type = window.typeAtEnd();
        if (window.comment->text().endsWith(QStringLiteral("xxxx")))
            throw std::runtime_error("undoing the typing left the comment changed");
        figures.show.push_back(show.doneMs);
        figures.showPause.push_back(show.longestPauseMs);
        figures.scroll.push_back(scroll.doneMs);
        figures.scrollPause.push_back(scroll.longestPauseMs);
        figures.type.push_back(type.doneMs / Steps);
        figures.typePause.push_back(type.longestPauseMs);
    }
    return figures;
}

QString line(const QString& what, const Figures& f) {
    return QString::asprintf("    %-18s show %7.1f ms (pause %6.1f)  scroll %7.1f ms (pause %6.1f)  "
                             "typing %5.2f ms a key (pause %6.1f)",
                             qPrintable(what), bench::median(f.show), bench::median(f.showPause),
                             bench::median(f.scroll), bench::median(f.scrollPause), bench::median(f.type),
                             bench::median(f.typePause));
}

// A bare QPlainTextEdit of the comment area's size showing the text, until it is painted.
double barePlainTextMs(const QString& text) {
    QPlainTextEdit edit;
    edit.resize(384, 100);
    edit.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    edit.setPlainText(text);
    edit.viewport()->repaint();
    return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int Readings = 1000;
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::copyTrackingDatabase(Readings, file);

    // The readings with the comments measured, after those of the log.
    struct Added {
        int kind;
        int length;
        qint64 key;
    };
    std::vector<Added> added;
    {
        SQLiteDatabase database(file);
        const auto add = [&](const QString& comment) {
            database.ExecuteSQL(QStringLiteral("INSERT INTO Tracking (DateTime, Amount, MeasureType, Activity, "
                                               "Intensity, Comment) VALUES ('2026-02-01 07:30:00', 5, 'Distance', "
                                               "'Running', 'Moderate', ?)"),
                                {comment});
            return database.LastRowID();
        };
        added.push_back({-1, ShortLength, add(repeatedTo(u"Easy run along the river", ShortLength))});
        for (int kind = 0; kind < int(std::size(kKinds)); ++kind)
            for (const int length : kLengths) added.push_back({kind, length, add(kKinds[kind].make(length))});
    }
    CommentWindow window(file);
    const int shortRow = window.rowOf(added.front().key);

    QTextStream out(stdout);
    out << "A reading's comment shown, scrolled through and typed into at its end (" << bench::readingsText(Readings)
        << " readings besides; medians of " << Runs << " runs; " << Steps << " scroll steps, " << Steps
        << " keys)" << Qt::endl;
    const Figures shortComment = measure(window, shortRow, shortRow);
    out << "  a short comment" << Qt::endl << line(QStringLiteral("%1 characters").arg(ShortLength), shortComment)
        << Qt::endl;
    double worstAtMillion = 0, worstAtTwoMillions = 0, worstIdle = 0, worstGrowth = 0;
    for (int kind = 0; kind < int(std::size(kKinds)); ++kind) {
        out << "  " << kKinds[kind].name << Qt::endl;
        double costAtFirst = 0;
        for (const Added& reading : added) {
            if (reading.kind != kind) continue;
            const Figures figures = measure(window, window.rowOf(reading.key), shortRow);
            out << line(QStringLiteral("%1").arg(bench::readingsText(reading.length)), figures) << Qt::endl;
            const double idle = bench::UserWait::idleLongestPauseMs(figures.cost());
            worstIdle = std::max(worstIdle, idle);
            if (reading.length == kLengths[0]) costAtFirst = figures.cost();
            if (reading.length == 1000000) {
                worstAtMillion = std::max(worstAtMillion, figures.worstPause());
                worstGrowth = std::max(worstGrowth, figures.cost() / costAtFirst);
            }
            if (reading.length == 2000000) worstAtTwoMillions = std::max(worstAtTwoMillions, figures.worstPause());
        }
    }
    const QString idle = QString::asprintf("idle loop %.1f ms (most)", worstIdle);
    bench::printTarget("longest pause, comment of 1,000,000 characters (any kind)", Readings, worstAtMillion, 200,
                       "ms", idle);
    bench::printTarget("longest pause, comment of 2,000,000 characters (any kind)", Readings, worstAtTwoMillions,
                       200, "ms", idle);
    bench::printTarget("cost at 1,000,000 characters against 100,000 (worst kind)", Readings, worstGrowth, 10, "x",
                       QStringLiteral("the text 10 times as long"));
    const QString bareText = kKinds[0].make(kLengths[0]);
    std::vector<double> bare;
    for (int run = 0; run < Runs; ++run) bare.push_back(barePlainTextMs(bareText));
    bench::printFigure(QStringLiteral("a bare QPlainTextEdit showing 100,000 characters on one line without white space"),
                       QString::asprintf("%.0f ms (median of %d runs)", bench::median(bare), Runs));
    return 0;
}
