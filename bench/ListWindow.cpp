#include "bench/ListWindow.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/FormBind.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"
#include "platform/db/SQLiteDatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace bench {

namespace {
// The columns the main window lists and searches.
const QString kColumns = QStringLiteral("DateTime,Amount,MeasureType");
}  // namespace

ListWindow::ListWindow(const QString& file) {
    window.resize(800, 600);
    connection = new FormBind::TableConnection(&window);
    connection->Table = "Tracking";
    list = new FormBind::QueryRowsListBox(&window);
    list->Table = "Tracking";
    list->Columns = kColumns;
    list->setColumnCount(3);
    list->setGeometry(10, 40, 780, 550);
    search = new FormBind::SearchField(&window);
    search->Table = "Tracking";
    search->Columns = kColumns;
    search->ShowAllRowsByDefault = true;  // as the main window opens: every reading listed
    search->setGeometry(10, 10, 300, 24);
    amount = new FormBind::NumberField(&window);
    amount->Column = "Amount";
    auto* comment = new FormBind::TextArea(&window);
    comment->Column = "Comment";
    FormBind::OpenControls(&window);
    connection->Connection = std::make_shared<SQLiteDatabase>(file);
    // The connection opens a moment later and starts the first fill: a measured action started
    // before then would meet it.
    bool opened = false;
    const auto opening = QObject::connect(connection, &FormBind::TableConnection::Opening, [&] { opened = true; });
    connection->BindAllControls(&window);
    window.show();
    while (!opened || list->IsFilling()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(opening);
}

UserWait::Result ListWindow::fill(const std::function<void()>& start) {
    bool started = false;
    const auto connection = QObject::connect(list, &FormBind::QueryRowsListBox::FillFinished, [&] {
        if (started) wait_.markDone();
    });
    const UserWait::Result result = wait_.measure(
        [&] {
            QTimer::singleShot(0, list, [&] {
                started = true;
                start();
            });
        },
        list->viewport(), [&] { return started && list->RowCount() > 0; });
    QObject::disconnect(connection);
    return result;
}

UserWait::Result ListWindow::type(QChar key) {
    return fill([&] {
        QKeyEvent press = key == QLatin1Char('\b') ? QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier)
                                                   : QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(search, &press);
    });
}

UserWait::Result ListWindow::refresh() {
    return fill([&] { search->Search(); });
}

void ListWindow::startRefresh() { search->Search(); }

UserWait::Result ListWindow::clickHeader(int column) {
    // A long list is sorted on a thread of its own. The rows stand in their new order at `doneMs`;
    // the user sees them at `firstShownMs`, the paint that follows, which the longest pause takes in.
    bool sorted = false;
    const auto connection = QObject::connect(list, &FormBind::QueryRowsListBox::SortFinished, [&] {
        sorted = true;
        wait_.markDone();
    });
    const UserWait::Result result = wait_.measure(
        [&] { QTimer::singleShot(0, list, [&] { emit list->horizontalHeader()->sectionClicked(column); }); },
        list->viewport(), [&] { return sorted; });
    QObject::disconnect(connection);
    return result;
}

ListWindow::Query ListWindow::lastQuery() const {
    if (search->text().isEmpty()) return {"SELECT * FROM Tracking", {}};
    // The values as the search bound them, converted by their bind types.
    const PreparedStatement* statement = search->preparedStatement();
    return {statement->SQL().toUtf8(), statement->boundValues()};
}

}  // namespace bench
