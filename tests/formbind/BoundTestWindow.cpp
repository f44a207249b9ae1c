/*
 * Builds the readings entry form used by the form-binding tests: a table connection, a search
 * field, a results list, an editing button and six value controls, each named and given a column
 * and a tab index. The constructor creates every control, then calls OpenControls, then gives the
 * connection its database, and only then binds all controls. The helpers press and query the
 * editing button's segments by caption, fill the form with one fixed reading and read the list
 * back as text.
 */
#include "tests/formbind/BoundTestWindow.h"

#include "formbind/FormBind.h"
#include "tests/support/Wait.h"

using namespace FormBind;

namespace {
template <typename Control>
Control* entry(QWidget* window, const char* name, const char* column, int tabIndex) {
    // The control is parented to the window, so the window deletes it; the name, bound column and
    // tab index are set the same way for every value control below.
    auto* control = new Control(window);
    control->setObjectName(name);
    control->Column = column;
    control->TabIndex = tabIndex;
    return control;
}
}  // namespace

BoundTestWindow::BoundTestWindow(std::shared_ptr<Database> database, const QString& table,
                                 const QString& controlsTable) {
    resize(800, 600);
    connection = new TableConnection(this);
    connection->Table = table;
    // Counts each Opening signal, so waitForOpening also sees an opening that fired before the
    // wait began.
    QObject::connect(connection, &TableConnection::Opening, [this] { ++openings; });

    list = new QueryRowsListBox(this);
    list->setObjectName("SearchResults");
    list->Table = controlsTable;
    list->Columns = "DateTime,Amount,MeasureType";
    list->setColumnCount(3);

    editing = new EditingButton(this);
    editing->setObjectName("EditingButton1");
    editing->Table = controlsTable;
    editing->DeleteRow = editing->NewRow = editing->UndoRowChanges = editing->EditRow = true;
    // press, segmentEnabled and editCaption find these segments through ButtonIndex by caption,
    // not by position.
    for (const char* caption : {"Delete", "New", "Undo", "Edit"}) editing->AddSegment(caption);

    search = new SearchField(this);
    search->setObjectName("SearchTracking");
    search->Table = controlsTable;
    search->Columns = "DateTime,Amount";
    search->ShowAllRowsByDefault = true;

    dtpDate = entry<DateTimePicker>(this, "dtpDate", "DateTime", 4);
    numAmount = entry<NumberField>(this, "numAmount", "Amount", 5);
    numAmount->Mandatory = true;
    cmbMeasureType = entry<ComboBox>(this, "cmbMeasureType", "MeasureType", 6);
    cmbMeasureType->Mandatory = true;
    cmbActivity = entry<ComboBox>(this, "cmbActivity", "Activity", 7);
    cmbIntensity = entry<ComboBox>(this, "cmbIntensity", "Intensity", 8);
    txtComments = entry<TextArea>(this, "txtComments", "Comment", 9);

    // Every control must exist before this call; the database is handed to the connection after
    // OpenControls and before BindAllControls.
    OpenControls(this);
    connection->Connection = std::move(database);
    connection->BindAllControls(this);
    show();
}

bool BoundTestWindow::waitForOpening() {
    return waitUntil([this] { return openings > 0; });
}

void BoundTestWindow::press(const QString& action) { editing->Event_Pressed(editing->ButtonIndex(action)); }

void BoundTestWindow::fillNewReading(const QString& comment) {
    // No time spec is given, so this QDateTime is in local time.
    dtpDate->setSelectedDate(QDateTime(QDate(2026, 2, 1), QTime(9, 10, 11)));
    numAmount->setText("12.5");
    cmbMeasureType->setText("Steps");
    cmbActivity->setText("Walking");
    cmbIntensity->setText("Low");
    txtComments->setText(comment);
}

bool BoundTestWindow::segmentEnabled(const QString& action) const {
    return editing->SegmentEnabled(editing->ButtonIndex(action));
}

QString BoundTestWindow::editCaption() const { return editing->SegmentCaption(editing->ButtonIndex("Edit")); }

QStringList BoundTestWindow::listRows() const {
    // Joins each row's cells over all ColumnCount columns with " | "; an empty list gives an empty
    // QStringList.
    QStringList rows;
    for (int row = 0; row < list->RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->ColumnCount(); ++column) cells << list->CellTextAt(row, column);
        rows << cells.join(" | ");
    }
    return rows;
}
