/*
 * Shows the rows of a query result in a single-selection table view bound to one table connection.
 * Rows arrive all at once through setQueryRows or in batches through beginFill and addRows, and
 * the connection is told once when the first rows appear. Header clicks sort the rows through
 * ColumnSort; a sort asked for while rows are still coming waits for finishFill. Keyboard and
 * mouse handling is wrapped in partOfMove, so a user's move tells the connection to load the
 * selected row only once, when the move ends. The order_, lastAdded_, inUserMove_, abandonFill_
 * and firstRowsAwaited_ fields are shared among these paths.
 */
#include "formbind/controls/QueryRowsListBox.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/ConnectionChoice.h"
#include "formbind/FormBind.h"
#include "formbind/connection/ListRowPacker.h"
#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"
#include "platform/ui/ColumnSort.h"
#include "platform/ui/CompactTableModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <utility>

namespace FormBind {

QueryRowsListBox::QueryRowsListBox(QWidget* parent)
    : QTableView(parent), model_(new CompactTableModel(this)), sort_(new ColumnSort(*model_, this)) {
    setModel(model_);
    connect(sort_, &ColumnSort::finished, this, &QueryRowsListBox::sorted);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    // Selection changes are routed through Event_SelectionChanged, which holds them back while a
    // user move is under way.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, ui::guarded(this, &QueryRowsListBox::Event_SelectionChanged));
    sortOnClicksOf(horizontalHeader());
}

// A replacement header needs its sections made clickable and connected again; without that, clicks
// on it would not sort.
void QueryRowsListBox::replaceHeader(QHeaderView* header) {
    setHorizontalHeader(header);
    sortOnClicksOf(header);
}

void QueryRowsListBox::sortOnClicksOf(QHeaderView* header) {
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, ui::guarded(this, &QueryRowsListBox::sortByColumn));
}

void QueryRowsListBox::Event_Opening() {
    if (!Columns.isEmpty()) BindDatabaseColumns(Columns.split(QLatin1Char(',')));
    emit Opening();
}

void QueryRowsListBox::BindDatabaseColumns(const QStringList& specs) {
    // The column count only grows, never shrinks. An empty spec leaves that column's tag
    // untouched, and every other tag is stored lowercased and trimmed.
    if (ColumnCount() < specs.size()) setColumnCount(int(specs.size()));
    for (int i = 0; i < specs.size(); ++i)
        if (!specs[i].isEmpty()) setColumnTagAt(i, specs[i].toLower().trimmed());
}

QString QueryRowsListBox::ColumnValue(const QString& spec, ColumnValues& row) {
    // An empty Concatenater is replaced by a single space before use, here and in layout, so
    // values are never joined with nothing between them.
    if (Concatenater.isEmpty()) Concatenater = QStringLiteral(" ");
    QStringList values;
    for (const QString& name : spec.split(QLatin1Char(',')))
        values << row.stringValue(row.ColumnIndex(name));
    return EncodeUTF8(ListRowPacker::joinValues(values, Concatenater));
}

ListLayout QueryRowsListBox::layout() {
    if (Concatenater.isEmpty()) Concatenater = QStringLiteral(" ");
    ListLayout layout;
    layout.concatenater = Concatenater;
    for (int j = 0; j < ColumnCount(); ++j) {
        const QString tag = ColumnTagAt(j).toString();
        // An untagged column gives an empty list of column names.
        layout.columns << (tag.isEmpty() ? QStringList() : tag.split(QLatin1Char(',')));
    }
    return layout;
}

QueryRowsListBox::~QueryRowsListBox() = default;

// True while a sort is running, and also while a sort is waiting for a fill to end.
bool QueryRowsListBox::IsSorting() const { return sort_->busy() || (order_ && IsFilling()); }

void QueryRowsListBox::sortByColumn(int column) {
    // Clicking the sorted column again flips its direction; any other column starts ascending.
    // Clicking column 2 gives ascending, clicking it again gives descending, and then clicking
    // column 3 gives ascending.
    const bool again = order_ && order_->column == column;
    order_ = Order{column, again ? !order_->ascending : true};
    // The header shows the order once the rows stand in it. Rows still to come would land
    // unsorted: the sort waits for the last of them.
    if (!IsFilling()) sort_->sort(order_->column, order_->ascending);
}

void QueryRowsListBox::sorted() {
    // The sort indicator is shown only after the rows are in order.
    if (order_) {
        horizontalHeader()->setSortIndicator(order_->column, order_->ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        horizontalHeader()->setSortIndicatorShown(true);
        // By the clicked column, which is in view: the list does not scroll sideways.
        if (const int row = SelectedRowIndex(); row >= 0) scrollTo(model_->index(row, order_->column));
    }
    emit SortFinished();
}

void QueryRowsListBox::forgetOrder() {
    // Stops a running sort so that its finish cannot put back an order that has been dropped.
    sort_->stop();
    order_.reset();
    horizontalHeader()->setSortIndicatorShown(false);
}

void QueryRowsListBox::setQueryRows(RowSet& rows) {
    // A batch fill still running is abandoned first, and its callback is called, so its rows
    // cannot mix with these.
    stopFilling();
    // The rows added come in their own order, after the rows the list holds.
    forgetOrder();
    // The key column is looked up only for a result with rows.
    if (!rows.AfterLastRow()) {
        ListLayout rowLayout = layout();
        if (Connector) rowLayout.keyColumns = Connector->PrimaryKeyColumns();
        ListRowPacker packer(std::move(rowLayout));
        packer.begin(rows);
        PackedRows packed(packer.columnCount());
        try {
            // The row set is packed synchronously, with a predicate that returns true for every
            // key.
            packRows(rows, packer, packed, [](const std::optional<qint64>&) { return true; });
        } catch (...) {
            // The rows read so far stay in the list; the one that failed keeps its cells but no tag.
            model_->appendRows(std::move(packed));
            lastAdded_ = RowCount() - 1;
            // On failure, finishFill and tellRowsArrived are skipped and the error goes to the
            // caller.
            throw;
        }
        model_->appendRows(std::move(packed));
        lastAdded_ = RowCount() - 1;
    }
    finishFill();
    if (RowCount() > 0) tellRowsArrived();
}

void QueryRowsListBox::beginFill(std::function<void()> abandoned) {
    abandonFill_ = std::move(abandoned);
    // The connection is told of arriving rows once, and only when the list was empty as the fill
    // began.
    firstRowsAwaited_ = RowCount() == 0;
}

void QueryRowsListBox::addRows(std::deque<PackedRows> batches, FillEnd end) {
    model_->appendRows(std::move(batches));
    lastAdded_ = RowCount() - 1;
    // Any end other than NotYet drops the abandon callback, so a later stopFilling does not call
    // it. Only Whole also finishes the fill, emitting FillFinished and running a sort that was
    // waiting.
    if (end != FillEnd::NotYet) abandonFill_ = nullptr;
    if (end == FillEnd::Whole) finishFill();
    if (firstRowsAwaited_ && RowCount() > 0) {
        firstRowsAwaited_ = false;
        tellRowsArrived();
    }
}

void QueryRowsListBox::tellRowsArrived() {
    if (!Connector) throw NilObjectException(QStringLiteral("The results list is bound to no table connection."));
    Connector->ListRowsArrived();
}

void QueryRowsListBox::stopFilling() {
    // The callback is cleared before it runs, so it runs at most once, even if it leads back into
    // stopFilling.
    if (const std::function<void()> abandon = std::exchange(abandonFill_, nullptr)) abandon();
}

void QueryRowsListBox::finishFill() {
    emit FillFinished();
    // A header clicked while the list filled sorts it now.
    if (order_) sort_->sort(order_->column, order_->ascending);
}

void QueryRowsListBox::Bind(const TableConnections& connections) {
    // A list already bound keeps its connection.
    if (Connector) return;
    TableConnection* connection = ChooseConnection(Table, connections);
    Connector = connection;
    connection->BindListBoxControl(this);
}

void QueryRowsListBox::Event_SelectionChanged() {
    // A user's move is told when it is over.
    if (!inUserMove_) tellSelectionChanged();
}

void QueryRowsListBox::tellSelectionChanged() {
    emit SelectionChanged();
    if (Connector) Connector->LoadSelectedRow();
}

// The selection has left the shown row when exactly one of the two is absent, or when the selected
// row's tag differs from the connection's current key. With zero or several rows selected, the
// selection counts as absent.
bool QueryRowsListBox::selectionLeftTheShownRow() const {
    const QVariant selected = SelectedRowCount() == 1 ? RowTagAt(SelectedRowIndex()) : QVariant();
    const QVariant shown = Connector ? Connector->CurrentPrimaryKeyValue() : QVariant();
    return selected.isValid() != shown.isValid() || (selected.isValid() && selected != shown);
}

template <typename Handling>
void QueryRowsListBox::partOfMove(Handling handling, bool moveEnds) {
    // A double click handles its press as a press: still the same move.
    if (inUserMove_) return handling();
    {
        const QScopedValueRollback<bool> during(inUserMove_, true);
        handling();
    }
    if (moveEnds) ui::atHandlerBoundary([this] {
            if (selectionLeftTheShownRow()) tellSelectionChanged();
        });
}

void QueryRowsListBox::keyPressEvent(QKeyEvent* event) {
    partOfMove([&] { QTableView::keyPressEvent(event); }, true);
}
void QueryRowsListBox::mousePressEvent(QMouseEvent* event) {
    // A press still holds its button, so it never ends a move. A release of the last held button,
    // or a move with no button down, ends it.
    partOfMove([&] { QTableView::mousePressEvent(event); }, event->buttons() == Qt::NoButton);
}
void QueryRowsListBox::mouseMoveEvent(QMouseEvent* event) {
    partOfMove([&] { QTableView::mouseMoveEvent(event); }, event->buttons() == Qt::NoButton);
}
void QueryRowsListBox::mouseReleaseEvent(QMouseEvent* event) {
    partOfMove([&] { QTableView::mouseReleaseEvent(event); }, event->buttons() == Qt::NoButton);
}
void QueryRowsListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    partOfMove([&] { QTableView::mouseDoubleClickEvent(event); }, event->buttons() == Qt::NoButton);
}

QModelIndex QueryRowsListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // A table view's Home and End go to the first and last cell of the row; with Control, to the
    // first and last row.
    if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

int QueryRowsListBox::RowCount() const { return model_->rowCount(); }
int QueryRowsListBox::ColumnCount() const { return model_->columnCount(); }
void QueryRowsListBox::setColumnCount(int count) { model_->setColumnCount(count); }
QString QueryRowsListBox::HeaderAt(int column) const { return model_->header(column); }
void QueryRowsListBox::setHeaderAt(int column, const QString& text) { model_->setHeader(column, text); }
QVariant QueryRowsListBox::ColumnTagAt(int column) const { return model_->columnTag(column); }
void QueryRowsListBox::setColumnTagAt(int column, const QVariant& tag) { model_->setColumnTag(column, tag); }
QString QueryRowsListBox::CellTextAt(int row, int column) const { return model_->cell(row, column); }
void QueryRowsListBox::setCellTextAt(int row, int column, const QString& text) {
    // Only a real change to a cell of the sorted column triggers a re-sort. The indicator stays
    // hidden until sorted shows it again; while rows are still filling, the sort is left to
    // finishFill.
    const bool moves = order_ && order_->column == column && model_->cell(row, column) != text;
    model_->setCell(row, column, text);
    // A row whose sorted cell changed moves to its place: the rows keep the order the header shows.
    if (moves && !IsFilling()) {
        horizontalHeader()->setSortIndicatorShown(false);
        sort_->sort(order_->column, order_->ascending);
    }
}
QVariant QueryRowsListBox::RowTagAt(int row) const { return model_->rowTag(row); }
void QueryRowsListBox::setRowTagAt(int row, const QVariant& tag) { model_->setRowTag(row, tag); }
int QueryRowsListBox::RowWithTag(const QVariant& tag) const { return model_->rowOfTag(tag); }

void QueryRowsListBox::AddRow(const QStringList& cells) {
    // A row added after the list was sorted stands last, in no order: the header shows none.
    if (order_) forgetOrder();
    lastAdded_ = model_->appendRow(cells, QVariant());
}

void QueryRowsListBox::RemoveRowAt(int row) {
    // A removed selected row leaves no row selected. The view would otherwise pass the
    // selection on to the next row without that row being loaded.
    if (selectionModel()->isRowSelected(row) || currentIndex().row() == row) selectionModel()->clear();
    model_->removeRowAt(row);
    // Keeps lastAdded_ on an existing row, or at -1 once the list is empty.
    if (lastAdded_ >= RowCount()) lastAdded_ = RowCount() - 1;
}

void QueryRowsListBox::RemoveAllRows() {
    stopFilling();
    forgetOrder();
    model_->removeAllRows();
    lastAdded_ = -1;
}

int QueryRowsListBox::SelectedRowCount() const { return int(selectionModel()->selectedRows().size()); }

int QueryRowsListBox::SelectedRowIndex() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    // The topmost selected row, or -1 when no row is selected.
    int first = -1;
    for (const QModelIndex& index : selected)
        if (first < 0 || index.row() < first) first = index.row();
    return first;
}

void QueryRowsListBox::setSelectedRowIndex(int row) {
    // -1 clears the selection. Any other row outside 0..RowCount()-1 throws; a valid row is
    // selected whole, made current and scrolled into view.
    if (row == -1) {
        selectionModel()->clearSelection();
        return;
    }
    if (row < 0 || row >= RowCount()) throw OutOfBoundsException(QStringLiteral("The list has no row %1.").arg(row));
    const QModelIndex index = model_->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

}  // namespace FormBind
