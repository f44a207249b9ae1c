#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/HandlerGuard.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/ConnectionChoice.h"
#include "formbind/FormBind.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"
#include "platform/ui/CompactTableModel.h"
#include "platform/ui/UiServices.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QHash>
#include <QItemSelectionModel>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <numeric>

namespace FormBind {

namespace {

// The row's value at `index`, or a NilObjectException for a name it lacks.
int columnIndexOf(ColumnValues& row, const QString& name) {
    const int index = row.IndexOfColumn(name);
    if (index < 0) throw NilObjectException(QStringLiteral("The row has no column \"%1\".").arg(name));
    return index;
}

// Joins the values, then trims the concatenater's characters from both ends.
QString joinValues(const QStringList& values, const QString& concatenater) {
    QString joined;
    for (const QString& value : values) joined += value + concatenater;
    qsizetype start = 0, end = joined.size();
    while (start < end && concatenater.contains(joined[start])) ++start;
    while (end > start && concatenater.contains(joined[end - 1])) --end;
    return joined.mid(start, end - start);
}

// Amounts repeat from row to row, and turning a fractional number into text costs
// more than reading its row: a fill keeps the text of each distinct number, up to
// a bound, made once by the row set, so the list shows the text every reader sees.
class NumberTexts {
public:
    // The cell text of a number column; `read` makes it when it is not known yet.
    template <typename Read>
    QByteArrayView text(RowSet& rows, int source, const Read& read) {
        const QVariant value = rows.value(source);
        if (value.typeId() != QMetaType::Double) return read(source);
        const quint64 bits = std::bit_cast<quint64>(value.toDouble());
        if (auto known = texts_.constFind(bits); known != texts_.cend()) return *known;
        if (texts_.size() >= kept) return read(source);
        return *texts_.insert(bits, read(source).toByteArray());
    }

private:
    static constexpr qsizetype kept = 4096;
    QHash<quint64, QByteArray> texts_;
};

}  // namespace

QueryRowsListBox::QueryRowsListBox(QWidget* parent) : QTableView(parent), model_(new CompactTableModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, guarded(this, &QueryRowsListBox::Event_SelectionChanged));
    sortOnClicksOf(horizontalHeader());
}

void QueryRowsListBox::replaceHeader(QHeaderView* header) {
    setHorizontalHeader(header);
    sortOnClicksOf(header);
}

void QueryRowsListBox::sortOnClicksOf(QHeaderView* header) {
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, guarded(this, &QueryRowsListBox::sortByColumn));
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
    for (const QString& name : spec.split(QLatin1Char(','))) values << row.stringValue(columnIndexOf(row, name));
    return EncodeUTF8(joinValues(values, Concatenater));
}

// One fill of the list from a row set: the list columns' sources are looked
// up once, then rows are added step by step.
class QueryRowsListBox::Fill {
public:
    Fill(QueryRowsListBox& list, RowSet& rows) : list_(list), rows_(rows), appender_(*list.model_) {
        if (list.Concatenater.isEmpty()) list.Concatenater = QStringLiteral(" ");
        // Each list column's database columns and the key are looked up once: every row has the same columns.
        sources_.resize(list.ColumnCount());
        if (!rows.AfterLastRow()) {
            for (int j = 0; j < list.ColumnCount(); ++j) {
                const QString tag = list.ColumnTagAt(j).toString();
                if (tag.isEmpty()) continue;
                for (const QString& name : tag.split(QLatin1Char(','))) sources_[j] << columnIndexOf(rows, name);
            }
        }
        trimmable_ = list.Concatenater.toUtf8();
        byteTrim_ = trimmable_.size() == list.Concatenater.size();
        numeric_.resize(sources_.size());
        for (int j = 0; j < sources_.size(); ++j)
            numeric_[j] = sources_[j].size() == 1 && ColumnTypes::isNumeric(rows.ColumnType(sources_[j].first()));
    }

    // Adds rows until the result ends (true) or `budgetMs` passes (false; a negative budget never passes).
    bool step(qint64 budgetMs) {
        QElapsedTimer clock;
        clock.start();
        try {
            int sinceClock = 0;
            for (; !rows_.AfterLastRow(); rows_.MoveToNextRow()) {
                addRow();
                if (appender_.pendingRows() >= 4096) appender_.commit();
                if (budgetMs >= 0 && ++sinceClock == 256) {
                    sinceClock = 0;
                    if (clock.elapsed() >= budgetMs) {
                        rows_.MoveToNextRow();
                        appender_.commit();
                        list_.lastAdded_ = list_.RowCount() - 1;
                        return rows_.AfterLastRow();
                    }
                }
            }
        } catch (...) {
            // The rows read so far stay in the list; the one that failed keeps its cells but no tag.
            appender_.commit();
            list_.lastAdded_ = list_.RowCount() - 1;
            throw;
        }
        appender_.commit();
        list_.lastAdded_ = list_.RowCount() - 1;
        return true;
    }

    std::unique_ptr<RowSet> owned;  // the result, when the list keeps it for later steps

private:
    QByteArrayView readTrimmed(int source) {
        QByteArrayView text = rows_.utf8Text(source);
        while (!text.isEmpty() && trimmable_.contains(text.front())) text = text.sliced(1);
        while (!text.isEmpty() && trimmable_.contains(text.back())) text.chop(1);
        return text;
    }

    void addRow() {
        for (int j = 0; j < sources_.size(); ++j) {
            if (sources_[j].size() == 1 && byteTrim_) {
                const int source = sources_[j].first();
                const auto read = [this](int column) { return readTrimmed(column); };
                appender_.addCell(numeric_[j] ? numberTexts_.text(rows_, source, read) : readTrimmed(source));
            } else if (!sources_[j].isEmpty()) {
                QStringList values;
                for (int source : sources_[j]) values << rows_.stringValue(source);
                appender_.addCell(EncodeUTF8(joinValues(values, list_.Concatenater)).toUtf8());
            } else {
                appender_.addCell({});
            }
        }
        if (keyIndex_ < 0) {
            if (!list_.Connector)
                throw NilObjectException(QStringLiteral("The results list is bound to no table connection."));
            keyIndex_ = columnIndexOf(rows_, list_.Connector->PrimaryKeyColumn());
        }
        appender_.endRow(rows_.value(keyIndex_));
    }

    QueryRowsListBox& list_;
    RowSet& rows_;
    CompactTableModel::Appender appender_;
    QVector<QVector<int>> sources_;
    QVector<bool> numeric_;
    QByteArray trimmable_;
    bool byteTrim_ = true;
    NumberTexts numberTexts_;
    int keyIndex_ = -1;
};

QueryRowsListBox::~QueryRowsListBox() = default;

void QueryRowsListBox::sortByColumn(int column) {
    // Rows still to come would land unsorted: they are all taken in first.
    if (pendingFill_) {
        pendingFill_->step(-1);
        pendingFill_.reset();
        finishFill();
    }
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    QStringList texts;
    texts.reserve(RowCount());
    for (int row = 0; row < RowCount(); ++row) texts << CellTextAt(row, column);
    std::vector<int> order(static_cast<size_t>(RowCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = QString::compare(texts[a], texts[b], Qt::CaseInsensitive);
        return sortAscending_ ? result < 0 : result > 0;
    });
    model_->reorder(order);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void QueryRowsListBox::setQueryRows(RowSet& rows) {
    pendingFill_.reset();
    Fill(*this, rows).step(-1);
    finishFill();
    selectFirstRow();
}

void QueryRowsListBox::setQueryRows(std::unique_ptr<RowSet> rows) {
    pendingFill_.reset();
    RowSet& result = *rows;
    auto fill = std::make_unique<Fill>(*this, result);
    fill->owned = std::move(rows);
    // The first screenfuls come at once, so the first row is shown and loaded right away.
    if (fill->step(30)) {
        finishFill();
    } else {
        pendingFill_ = std::move(fill);
        QTimer::singleShot(0, this, guarded(this, &QueryRowsListBox::continueFill));
    }
    selectFirstRow();
}

void QueryRowsListBox::continueFill() {
    if (!pendingFill_) return;
    try {
        if (!pendingFill_->step(15)) {
            QTimer::singleShot(0, this, guarded(this, &QueryRowsListBox::continueFill));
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

void QueryRowsListBox::finishFill() {
    model_->squeeze();
    emit FillFinished();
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

void QueryRowsListBox::AddRow(const QStringList& cells) { lastAdded_ = model_->appendRow(cells, QVariant()); }

void QueryRowsListBox::RemoveRowAt(int row) {
    // A removed selected row leaves no row selected. The view would otherwise pass the
    // selection on to the next row without that row being loaded.
    if (selectionModel()->isRowSelected(row) || currentIndex().row() == row) selectionModel()->clear();
    model_->removeRowAt(row);
    if (lastAdded_ >= RowCount()) lastAdded_ = RowCount() - 1;
}

void QueryRowsListBox::RemoveAllRows() {
    pendingFill_.reset();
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
