#include "formbind/controls/QueryRowsListBox.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/ConnectionChoice.h"
#include "formbind/FormBind.h"
#include "formbind/controls/ListRowPacker.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"
#include "platform/ui/ColumnSort.h"
#include "platform/ui/CompactTableModel.h"
#include "platform/ui/UiServices.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTimer>
#include <optional>

namespace FormBind {

QueryRowsListBox::QueryRowsListBox(QWidget* parent) : QTableView(parent), model_(new CompactTableModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, ui::guarded(this, &QueryRowsListBox::Event_SelectionChanged));
    sortOnClicksOf(horizontalHeader());
}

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
    if (ColumnCount() < specs.size()) setColumnCount(int(specs.size()));
    for (int i = 0; i < specs.size(); ++i)
        if (!specs[i].isEmpty()) setColumnTagAt(i, specs[i].toLower().trimmed());
}

QString QueryRowsListBox::ColumnValue(const QString& spec, ColumnValues& row) {
    if (Concatenater.isEmpty()) Concatenater = QStringLiteral(" ");
    QStringList values;
    for (const QString& name : spec.split(QLatin1Char(',')))
        values << row.stringValue(ListRowPacker::columnIndexOf(row, name));
    return EncodeUTF8(ListRowPacker::joinValues(values, Concatenater));
}

ListLayout QueryRowsListBox::layout(bool withKey) {
    if (Concatenater.isEmpty()) Concatenater = QStringLiteral(" ");
    ListLayout layout;
    layout.concatenater = Concatenater;
    for (int j = 0; j < ColumnCount(); ++j) {
        const QString tag = ColumnTagAt(j).toString();
        layout.columns << (tag.isEmpty() ? QStringList() : tag.split(QLatin1Char(',')));
    }
    if (Connector && withKey) layout.keyColumn = Connector->PrimaryKeyColumn();
    return layout;
}

// One fill of the list from a row set on this thread, step by step.
class QueryRowsListBox::Fill {
public:
    // The key column is looked up only for a result with rows.
    Fill(QueryRowsListBox& list, RowSet& rows) : list_(list), rows_(rows), layout_(list.layout(!rows.AfterLastRow())) {
        if (!rows.AfterLastRow()) packer_.emplace(layout_, rows);
    }

    // Adds rows until the result ends (true) or `budgetMs` passes (false; a negative budget never passes).
    bool step(qint64 budgetMs) {
        QElapsedTimer clock;
        clock.start();
        PackedRows batch(list_.ColumnCount());
        const auto commit = [&] {
            list_.model_->appendRows(std::move(batch));
            batch = PackedRows(list_.ColumnCount());
            list_.lastAdded_ = list_.RowCount() - 1;
        };
        try {
            int sinceClock = 0;
            for (; !rows_.AfterLastRow(); rows_.MoveToNextRow()) {
                packer_->pack(batch);
                if (batch.rowCount() >= 4096) commit();
                if (budgetMs >= 0 && ++sinceClock == 256) {
                    sinceClock = 0;
                    if (clock.elapsed() >= budgetMs) {
                        rows_.MoveToNextRow();
                        commit();
                        return rows_.AfterLastRow();
                    }
                }
            }
        } catch (...) {
            // The rows read so far stay in the list; the one that failed keeps its cells but no tag.
            commit();
            throw;
        }
        commit();
        return true;
    }

    std::unique_ptr<RowSet> owned;  // the result, when the list keeps it for later steps

private:
    QueryRowsListBox& list_;
    RowSet& rows_;
    ListLayout layout_;
    std::optional<ListRowPacker> packer_;
};

QueryRowsListBox::~QueryRowsListBox() = default;

void QueryRowsListBox::sortByColumn(int column) {
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Rows still to come would land unsorted: the sort waits for the last of them.
    sortWhenFilled_ = IsFilling();
    if (!sortWhenFilled_) startSort();
}

void QueryRowsListBox::startSort() {
    sort_.reset();
    if (RowCount() < kRowsSortedInPlace) {
        // The rows move with their keys; the selection follows its row.
        model_->reorder(ColumnSort::sortedOrder(model_->snapshot(), sortColumn_, sortAscending_));
        emit SortFinished();
        return;
    }
    sort_ = std::make_unique<ColumnSort>(model_->snapshot(), sortColumn_, sortAscending_);
    connect(sort_.get(), &ColumnSort::finished, this, [this] {
        const bool adopted = sort_->adoptInto(*model_);
        sort_.release()->deleteLater();
        // Rows that changed meanwhile are sorted again.
        if (!adopted) return startSort();
        emit SortFinished();
    });
}

void QueryRowsListBox::setQueryRows(RowSet& rows) {
    stopFilling();
    Fill(*this, rows).step(-1);
    finishFill();
    selectFirstRow();
}

void QueryRowsListBox::setQueryRows(std::unique_ptr<RowSet> rows) {
    stopFilling();
    RowSet& result = *rows;
    auto fill = std::make_unique<Fill>(*this, result);
    fill->owned = std::move(rows);
    // The first screenfuls come at once, so the first row is shown and loaded right away.
    if (fill->step(30)) {
        finishFill();
    } else {
        pendingFill_ = std::move(fill);
        QTimer::singleShot(0, this, ui::guarded(this, &QueryRowsListBox::continueFill));
    }
    selectFirstRow();
}

void QueryRowsListBox::readQueryRows(const QString& file, const QString& sql, const QVariantList& values,
                                     std::function<void(const QString&)> failed) {
    stopFilling();
    readFailed_ = std::move(failed);
    readFirstRow_ = RowCount();
    firstReadRowSelected_ = false;
    // Nothing waits here for the rows: they come from the event loop, the first ones soon after they are found.
    startReading({file, sql, values});
}

void QueryRowsListBox::startReading(BackgroundRowReader::Query query) {
    readQuery_ = query;
    reader_ = std::make_unique<BackgroundRowReader>(std::move(query), layout(true), ColumnCount());
    connect(reader_.get(), &BackgroundRowReader::progressed, this, &QueryRowsListBox::takeReadRows);
}

void QueryRowsListBox::pauseReading() {
    // An ended read holds the file no more; its last rows come from the event loop.
    if (!reader_ || reader_->ended()) return;
    appendReadRows();
    // The read lets the file go and later goes on after the rows it listed.
    BackgroundRowReader::Query rest = readQuery_;
    const int listed = RowCount() - readFirstRow_;
    if (listed > 0 && model_->rowsInTagOrder())
        rest.afterKey = RowTagAt(LastRowIndex()).toLongLong();
    else
        rest.skipRows = listed;
    reader_.reset();
    pausedRead_ = std::move(rest);
}

void QueryRowsListBox::resumeReading() {
    if (!pausedRead_) return;
    BackgroundRowReader::Query rest = std::move(*pausedRead_);
    pausedRead_.reset();
    startReading(std::move(rest));
}

void QueryRowsListBox::takeReadRows() {
    if (!reader_) return;
    // Whether the read has ended is asked first: then no batch of it is left behind.
    const bool ended = reader_->ended();
    appendReadRows(kBatchesPerTurn);
    // The batches left are listed in the next turns: the window answers between them.
    const bool behind = reader_->hasBatches();
    if (behind) QMetaObject::invokeMethod(this, &QueryRowsListBox::takeReadRows, Qt::QueuedConnection);
    if (!ended || behind) {
        selectFirstReadRow();
        return;
    }
    const std::optional<QString> failure = reader_->failure();
    reader_.reset();
    if (failure) {
        if (readFailed_) readFailed_(*failure);
        return;
    }
    finishFill();
    selectFirstReadRow();
}

void QueryRowsListBox::appendReadRows(size_t most) {
    model_->appendRows(reader_->takeBatches(most));
    lastAdded_ = RowCount() - 1;
}

void QueryRowsListBox::selectFirstReadRow() {
    if (firstReadRowSelected_ || RowCount() == 0) return;
    firstReadRowSelected_ = true;
    selectFirstRow();
}

void QueryRowsListBox::continueFill() {
    if (!pendingFill_) return;
    try {
        if (!pendingFill_->step(15)) {
            QTimer::singleShot(0, this, ui::guarded(this, &QueryRowsListBox::continueFill));
            return;
        }
    } catch (const DatabaseException& e) {
        pendingFill_.reset();
        ui::services().messageBox(QStringLiteral("Database Error: ") + e.Message());
        return;
    }
    pendingFill_.reset();
    finishFill();
}

void QueryRowsListBox::stopFilling() {
    pendingFill_.reset();
    reader_.reset();
    pausedRead_.reset();
    sortWhenFilled_ = false;
}

void QueryRowsListBox::finishFill() {
    emit FillFinished();
    if (sortWhenFilled_) {
        sortWhenFilled_ = false;
        startSort();
    }
}

void QueryRowsListBox::selectFirstRow() {
    if (RowCount() == 0) return;
    filling_ = true;
    setSelectedRowIndex(0);
    filling_ = false;
    if (!Connector) throw NilObjectException(QStringLiteral("The results list is bound to no table connection."));
    Connector->LoadSelectedRow();
}

void QueryRowsListBox::Bind(const TableConnections& connections) {
    if (Connector) return;
    TableConnection* connection = ChooseConnection(Table, connections);
    Connector = connection;
    connection->BindListBoxControl(this);
}

void QueryRowsListBox::Event_SelectionChanged() {
    if (filling_) return;
    emit SelectionChanged();
    if (Connector) Connector->LoadSelectedRow();
}

int QueryRowsListBox::RowCount() const { return model_->rowCount(); }
int QueryRowsListBox::ColumnCount() const { return model_->columnCount(); }
void QueryRowsListBox::setColumnCount(int count) { model_->setColumnCount(count); }
QString QueryRowsListBox::HeaderAt(int column) const { return model_->header(column); }
void QueryRowsListBox::setHeaderAt(int column, const QString& text) { model_->setHeader(column, text); }
QVariant QueryRowsListBox::ColumnTagAt(int column) const { return model_->columnTag(column); }
void QueryRowsListBox::setColumnTagAt(int column, const QVariant& tag) { model_->setColumnTag(column, tag); }
QString QueryRowsListBox::CellTextAt(int row, int column) const { return model_->cell(row, column); }
void QueryRowsListBox::setCellTextAt(int row, int column, const QString& text) { model_->setCell(row, column, text); }
QVariant QueryRowsListBox::RowTagAt(int row) const { return model_->rowTag(row); }
void QueryRowsListBox::setRowTagAt(int row, const QVariant& tag) { model_->setRowTag(row, tag); }
int QueryRowsListBox::RowWithTag(const QVariant& tag) const { return model_->rowOfTag(tag); }

void QueryRowsListBox::AddRow(const QStringList& cells) {
    lastAdded_ = model_->appendRow(cells, QVariant());
}

void QueryRowsListBox::RemoveRowAt(int row) {
    // A removed selected row leaves no row selected. The view would otherwise pass the
    // selection on to the next row without that row being loaded.
    if (selectionModel()->isRowSelected(row) || currentIndex().row() == row) selectionModel()->clear();
    model_->removeRowAt(row);
    if (lastAdded_ >= RowCount()) lastAdded_ = RowCount() - 1;
}

void QueryRowsListBox::RemoveAllRows() {
    stopFilling();
    sort_.reset();
    model_->removeAllRows();
    lastAdded_ = -1;
}

int QueryRowsListBox::SelectedRowCount() const { return int(selectionModel()->selectedRows().size()); }

int QueryRowsListBox::SelectedRowIndex() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& index : selected)
        if (first < 0 || index.row() < first) first = index.row();
    return first;
}

void QueryRowsListBox::setSelectedRowIndex(int row) {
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
