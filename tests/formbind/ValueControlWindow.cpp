/*
 * Builds a test window with a table connection, a one-column list, a four-segment editing button
 * and a search field that shows all rows. Tests add their own controls before calling open(),
 * which binds every child control and waits for the first reading. press and segmentEnabled find a
 * segment by its caption.
 */
#include "tests/formbind/ValueControlWindow.h"

#include "formbind/FormBind.h"
#include "tests/support/Wait.h"

using namespace FormBind;

ValueControlWindow::ValueControlWindow(std::shared_ptr<Database> database, const QString& table,
                                       const QString& listColumns)
    : database_(std::move(database)) {
    resize(600, 400);
    connection = new TableConnection(this);
    connection->Table = table;
    // open() counts these signals so it can wait for the first one.
    QObject::connect(connection, &TableConnection::Opening, [this] { ++openings_; });

    list = new QueryRowsListBox(this);
    list->setObjectName("SearchResults");
    list->Table = table;
    list->Columns = listColumns;
    list->setColumnCount(1);

    editing = new EditingButton(this);
    editing->setObjectName("EditingButton1");
    editing->DeleteRow = editing->NewRow = editing->UndoRowChanges = editing->EditRow = true;
    for (const char* caption : {"Delete", "New", "Undo", "Edit"}) editing->AddSegment(caption);

    search = new SearchField(this);
    search->setObjectName("SearchTracking");
    search->ShowAllRowsByDefault = true;
}

bool ValueControlWindow::open() {
    OpenControls(this);
    connection->Connection = database_;
    connection->BindAllControls(this);
    show();
    // Opening succeeds only if Opening fires within waitUntil's wait and the list has then
    // selected its first row.
    return waitUntil([this] { return openings_ > 0; }) && list->SelectedRowIndex() == 0;
}

void ValueControlWindow::press(const QString& action) { editing->Event_Pressed(editing->ButtonIndex(action)); }

bool ValueControlWindow::segmentEnabled(const QString& action) const {
    return editing->SegmentEnabled(editing->ButtonIndex(action));
}
