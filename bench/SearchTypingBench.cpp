// Typing into the search field over 100,000 readings: each keystroke, from the
// key to a filled results list with its first reading loaded and painted,
// against the same statement with the same values run by a bare sqlite3 loop
// that reads the list's texts and keys, in the same run.
#include "bench/BenchSupport.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/FormBind.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"
#include "platform/db/SQLiteDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The search part of the main window: the field, the list and two entry controls.
struct SearchWindow {
    QWidget window;
    FormBind::TableConnection* connection;
    FormBind::QueryRowsListBox* list;
    FormBind::SearchField* search;

    explicit SearchWindow(const QString& file) {
        window.resize(800, 600);
        connection = new FormBind::TableConnection(&window);
        connection->Table = "Tracking";
        list = new FormBind::QueryRowsListBox(&window);
        list->Table = "Tracking";
        list->Columns = "DateTime,Amount,MeasureType";
        list->setColumnCount(3);
        list->resize(780, 400);
        search = new FormBind::SearchField(&window);
        search->Table = "Tracking";
        search->Columns = "DateTime,Amount";
        auto* amount = new FormBind::NumberField(&window);
        amount->Column = "Amount";
        auto* comment = new FormBind::TextArea(&window);
        comment->Column = "Comment";
        FormBind::OpenControls(&window);
        connection->Connection = std::make_shared<SQLiteDatabase>(file);
        connection->BindAllControls(&window);
        window.show();
    }

    // One key typed, until the list shows its first rows painted and the window
    // answers again; a long result then goes on filling from the event loop.
    void type(QChar key) { press(QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(key))); }
    void backspace() { press(QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier)); }
    void press(QKeyEvent key) {
        QApplication::sendEvent(search, &key);
        list->viewport()->repaint();
    }
    // The rest of the fill, until every row found is in the list.
    void finishFilling() {
        while (list->IsFilling()) QCoreApplication::processEvents();
    }
};

// The statement the field ran last, with its values converted as the SQLite statement binds them.
struct Query {
    QByteArray sql;
    QVariantList values;
};

Query lastQuery(const FormBind::SearchField& search) {
    if (search.text().isEmpty()) return {"SELECT * FROM Tracking", {}};
    const PreparedStatement* statement = search.preparedStatement();
    Query query{statement->SQL().toUtf8(), {}};
    for (int position = 0; statement->TypeAt(position) != -1; ++position) {
        const QVariant value = statement->ValueAt(position);
        switch (statement->TypeAt(position)) {
        case SQLitePreparedStatement::SQLITE_TEXT_BIND: query.values << value.toString(); break;
        case SQLitePreparedStatement::SQLITE_DOUBLE_BIND: query.values << value.toDouble(); break;
        default: query.values << value.toLongLong();
        }
    }
    return query;
}

// The same statement, bare: the texts the list shows (date, amount, measurement type) and the key.
qint64 bareRun(sqlite3* db, const Query& query) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.sql.constData(), int(query.sql.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int i = 0; i < query.values.size(); ++i) {
        const QVariant& value = query.values[i];
        if (value.typeId() == QMetaType::QString) {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else if (value.typeId() == QMetaType::Double) {
            sqlite3_bind_double(statement, i + 1, value.toDouble());
        } else {
            sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        }
    }
    qint64 rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList cells;
        for (int column : {1, 2, 3}) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            cells << QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
        }
        rows += sqlite3_column_int64(statement, 0) > 0;
    }
    sqlite3_finalize(statement);
    return rows;
}

struct Keystroke {
    QString text;  // the field's text after the key
    qint64 rows = 0;
    double shown = 1e9;  // until the first rows are painted and the window answers again
    double ours = 1e9;   // until every row found is in the list
    double bare = 1e9;
};

// Types `keys` (a "\b" is Backspace) `repetitions` times; the best time of each keystroke counts.
QVector<Keystroke> typeSearch(SearchWindow& window, sqlite3* db, const QString& keys, int repetitions) {
    QVector<Keystroke> strokes(keys.size());
    for (int round = 0; round < repetitions; ++round) {
        window.search->clear();
        for (int i = 0; i < keys.size(); ++i) {
            Keystroke& stroke = strokes[i];
            QElapsedTimer clock;
            clock.start();
            if (keys[i] == QLatin1Char('\b'))
                window.backspace();
            else
                window.type(keys[i]);
            stroke.shown = std::min(stroke.shown, clock.nsecsElapsed() / 1e9);
            window.finishFilling();
            stroke.ours = std::min(stroke.ours, clock.nsecsElapsed() / 1e9);
            stroke.text = window.search->text();
            stroke.rows = window.list->RowCount();
            const Query query = lastQuery(*window.search);
            qint64 bareRows = 0;
            stroke.bare = std::min(stroke.bare, bench::bestOf(1, [&] { bareRows = bareRun(db, query); }));
            if (bareRows != stroke.rows) throw std::runtime_error("the list and the bare query disagree");
        }
    }
    return strokes;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int readings = argc > 1 ? QString(argv[1]).toInt() : 100000;
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::makeTrackingDatabase(file, readings);

    SearchWindow window(file);
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);

    QTextStream out(stdout);
    out << "Typing searches over " << readings << " readings (best of 5 per keystroke)" << Qt::endl;
    const struct {
        const char* what;
        QString keys;
    } searches[] = {
        {"a date prefix, then back to empty", "2016-06-1\b\b\b\b\b\b\b\b\b"},
        {"a number", "12.5"},
        {"a range", "20...40"},
    };
    double allOurs = 0, allBare = 0, slowest = 0;
    for (const auto& search : searches) {
        const QVector<Keystroke> strokes = typeSearch(window, db, search.keys, 5);
        double ours = 0, bare = 0;
        out << search.what << Qt::endl;
        for (const Keystroke& stroke : strokes) {
            out << QString::asprintf("  %-12s %7lld rows  shown %6.1f ms  filled %6.1f ms  bare %6.1f ms  ratio %.2f",
                                     qPrintable(QLatin1Char('"') + stroke.text + QLatin1Char('"')),
                                     static_cast<long long>(stroke.rows), stroke.shown * 1000, stroke.ours * 1000,
                                     stroke.bare * 1000, stroke.ours / stroke.bare)
                << Qt::endl;
            ours += stroke.ours;
            bare += stroke.bare;
            slowest = std::max(slowest, stroke.shown);
        }
        bench::printRow(QStringLiteral("  all keystrokes"), ours, bare, 1.5);
        allOurs += ours;
        allBare += bare;
    }
    bench::printRow(QStringLiteral("every keystroke of the three searches"), allOurs, allBare, 1.5);
    out << QString::asprintf("slowest keystroke, until the list answers %.1f ms (target < 100 ms) %s", slowest * 1000,
                             slowest < 0.1 ? "ok" : "OVER")
        << Qt::endl;
    sqlite3_close(db);
    return 0;
}
