#include "formbind/controls/QueryRowsListBox.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ConnectionChoice.h"
#include "formbind/controls/FormBind.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"
#include "platform/ui/CompactTableModel.h"

#include <QHeaderView>
#include <QHash>
#include <QItemSelectionModel>
#include <bit>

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
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &QueryRowsListBox::Event_SelectionChanged);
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

void QueryRowsListBox::setQueryRows(RowSet& rows) {
    if (Concatenater.isEmpty()) Concatenater = QStringLiteral(" ");
    // Each list column's database columns and the key are looked up once: every row has the same columns.
    QVector<QVector<int>> sources(ColumnCount());
    if (!rows.AfterLastRow()) {
        for (int j = 0; j < ColumnCount(); ++j) {
            const QString tag = ColumnTagAt(j).toString();
            if (tag.isEmpty()) continue;
            for (const QString& name : tag.split(QLatin1Char(','))) sources[j] << columnIndexOf(rows, name);
        }
    }
    // A lone value needs only its outer concatenater characters trimmed; that is done on its bytes.
    const QByteArray trimmable = Concatenater.toUtf8();
    const bool byteTrim = trimmable.size() == Concatenater.size();
    const auto readTrimmed = [&](int source) {
        QByteArrayView text = rows.utf8Text(source);
        while (!text.isEmpty() && trimmable.contains(text.front())) text = text.sliced(1);
        while (!text.isEmpty() && trimmable.contains(text.back())) text.chop(1);
        return text;
    };
    QVector<bool> numeric(sources.size());
    for (int j = 0; j < sources.size(); ++j)
        numeric[j] = sources[j].size() == 1 && ColumnTypes::isNumeric(rows.ColumnType(sources[j].first()));
    NumberTexts numberTexts;
    CompactTableModel::Appender appender(*model_);
    try {
        int keyIndex = -1;
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            for (int j = 0; j < sources.size(); ++j) {
                if (sources[j].size() == 1 && byteTrim) {
                    const int source = sources[j].first();
                    appender.addCell(numeric[j] ? numberTexts.text(rows, source, readTrimmed) : readTrimmed(source));
                } else if (!sources[j].isEmpty()) {
                    QStringList values;
                    for (int source : sources[j]) values << rows.stringValue(source);
                    appender.addCell(EncodeUTF8(joinValues(values, Concatenater)).toUtf8());
                } else {
                    appender.addCell({});
                }
            }
            if (keyIndex < 0) {
                if (!Connector) throw NilObjectException(QStringLiteral("The results list is bound to no table connection."));
                keyIndex = columnIndexOf(rows, Connector->PrimaryKeyColumn());
            }
            appender.endRow(rows.value(keyIndex));
            // Long fills reach the list in steps, so their texts are never held twice.
            if (appender.pendingRows() >= 4096) appender.commit();
        }
    } catch (...) {
        // The rows read so far stay in the list; the one that failed keeps its cells but no tag.
        appender.commit();
        lastAdded_ = RowCount() - 1;
        throw;
    }
    appender.commit();
    model_->squeeze();
    lastAdded_ = RowCount() - 1;
    if (RowCount() > 0) {
        filling_ = true;
        setSelectedRowIndex(0);
        filling_ = false;
        if (!Connector) throw NilObjectException(QStringLiteral("The results list is bound to no table connection."));
        Connector->LoadSelectedRow();
    }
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
    model_->removeRowAt(row);
    if (lastAdded_ >= RowCount()) lastAdded_ = RowCount() - 1;
}

void QueryRowsListBox::RemoveAllRows() {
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
