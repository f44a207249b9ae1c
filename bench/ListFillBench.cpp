// Filling the results list with every reading, against a bare sqlite3 loop that
// reads the same rows into the same cell texts, in the same run; and the list's
// memory against the bytes of the text it shows.
#include "bench/BenchSupport.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/ui/CompactTableModel.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

namespace {

constexpr const char* kQuery = "SELECT * FROM Tracking";

// The texts the list shows (date, amount, measurement type) and the key, read bare.
qint64 bareRead(const QString& file, qint64* textBytes) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &statement, nullptr);
    qint64 rows = 0, bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList cells;
        for (int column : {1, 2, 3}) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            cells << QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
            bytes += cells.last().toUtf8().size();
        }
        rows += sqlite3_column_int64(statement, 0) > 0;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    *textBytes = bytes;
    return rows;
}

struct ListFill {
    QWidget window;
    FormBind::TableConnection* connection;
    FormBind::QueryRowsListBox* list;

    explicit ListFill(const QString& file) {
        connection = new FormBind::TableConnection(&window);
        connection->Table = "Tracking";
        connection->Connection = std::make_shared<SQLiteDatabase>(file);
        list = new FormBind::QueryRowsListBox(&window);
        list->Columns = "DateTime,Amount,MeasureType";
        list->setColumnCount(3);
        list->Event_Opening();
        connection->BindAllControls(&window);
    }
    int fill() {
        list->RemoveAllRows();
        auto rows = connection->Connection->SelectSQL(kQuery);
        list->setQueryRows(*rows);
        return list->RowCount();
    }
};

void run(int readings) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::makeTrackingDatabase(file, readings);
    ListFill list(file);
    qint64 textBytes = 0, bareRows = 0;
    int listRows = 0;
    const double bare = bench::bestOf(3, [&] { bareRows = bareRead(file, &textBytes); });
    const double fill = bench::bestOf(3, [&] { listRows = list.fill(); });
    if (bareRows != listRows) throw std::runtime_error("the list and the bare read disagree");
    const qint64 memory = list.list->rowsModel()->memoryBytes();
    QTextStream out(stdout);
    out << "Filling the list with " << readings << " readings" << Qt::endl;
    bench::printRow("  bare sqlite3 loop", bare, bare, 1.0);
    bench::printRow("  results list fill", fill, bare, 2.0);
    out << QString::asprintf("  list memory %.1f MB for %.1f MB of shown text: ratio %.2f (target <= 2.00) %s",
                             memory / 1e6, textBytes / 1e6, double(memory) / textBytes,
                             double(memory) / textBytes <= 2.0 ? "ok" : "OVER")
        << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int readings : {100000, 1000000}) run(readings);
    return 0;
}
