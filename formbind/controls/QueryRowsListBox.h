#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/Bindable.h"
#include "formbind/OpeningHandler.h"
#include "formbind/ResultsList.h"
#include "formbind/controls/BackgroundRowReader.h"

#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>

class ColumnSort;
class CompactTableModel;
class QHeaderView;
class ColumnValues;
class RowSet;

namespace FormBind {

// The results list: one list row per database row, each list column showing
// one or more database columns, each list row tagged with its record's key.
// Selecting a row has the table connection load it.
class QueryRowsListBox : public QTableView, public Bindable, public OpeningHandler, public ResultsList {
    Q_OBJECT
public:
    explicit QueryRowsListBox(QWidget* parent = nullptr);
    ~QueryRowsListBox() override;

    QPointer<TableConnection> Connector;
    QString Concatenater;
    QString Columns;
    QString Table;

    // Appends one list row per database row, then selects and loads row 0.
    void setQueryRows(RowSet& rows);
    // The same for a result the list may keep: the first rows come at once, the
    // rest from the event loop in short steps, so that a long list never freezes
    // the window. Emptying the list or a new fill drops what is still to come.
    void setQueryRows(std::unique_ptr<RowSet> rows) override;
    // The same for a statement on an SQLite file, read on a thread of its own: the
    // rows come in batches from the event loop while the window answers (wait for
    // FillFinished or !IsFilling()). `failed` hears why a read
    // failed. A new fill or emptying the list abandons the read at once.
    void readQueryRows(const QString& file, const QString& sql, const QVariantList& values,
                       std::function<void(const QString&)> failed) override;
    bool IsFilling() const { return pendingFill_ || reader_ || pausedRead_; }
    void pauseReading() override;
    void resumeReading() override;
    // A header click's sort of a long list runs on a thread of its own until SortFinished.
    bool IsSorting() const { return sort_ || sortWhenFilled_; }
    void BindDatabaseColumns(const QStringList& specs);
    // The text a cell shows for a row: the named columns joined by Concatenater.
    QString ColumnValue(const QString& spec, ColumnValues& row) override;

    void Bind(const TableConnections& connections) override;
    void Event_Opening() override;
    QObject* listObject() override { return this; }
    QString ShownColumns() const override { return Columns; }

    // The list as the table connection and the window use it.
    int RowCount() const;
    int LastRowIndex() const override { return RowCount() - 1; }
    int ColumnCount() const override;
    void setColumnCount(int count);
    QString HeaderAt(int column) const;
    void setHeaderAt(int column, const QString& text);
    QVariant ColumnTagAt(int column) const override;
    void setColumnTagAt(int column, const QVariant& tag) override;
    QString CellTextAt(int row, int column) const;
    void setCellTextAt(int row, int column, const QString& text) override;
    QVariant RowTagAt(int row) const override;
    void setRowTagAt(int row, const QVariant& tag);
    // The first row tagged `tag`, or -1: as fast in a long list as in a short one.
    int RowWithTag(const QVariant& tag) const override;
    void AddRow(const QStringList& cells);
    int LastAddedRowIndex() const { return lastAdded_; }
    // Removing the selected row leaves no row selected.
    void RemoveRowAt(int row) override;
    void RemoveAllRows() override;
    int SelectedRowCount() const override;
    // The first selected row, or -1.
    int SelectedRowIndex() const override;
    // -1 clears the selection.
    void setSelectedRowIndex(int row) override;

    CompactTableModel* rowsModel() const { return model_; }
    // Shows another header in place of the list's own; clicking it sorts as before.
    void replaceHeader(QHeaderView* header);

signals:
    void SelectionChanged();
    void Opening();
    // Every row of the last fill is in the list.
    void FillFinished();
    // The rows stand in the order of the last header click.
    void SortFinished();

private:
    class Fill;

    // Lists shorter than this are sorted at once, on this thread.
    static constexpr int kRowsSortedInPlace = 20000;
    // Read batches listed in one turn of the event loop at most: a list that fell behind catches
    // up without holding the window (each batch is some thousands of rows).
    static constexpr size_t kBatchesPerTurn = 4;

    // What the list shows of each row; the key column only `withKey` (looking it up may ask the database).
    ListLayout layout(bool withKey);
    void Event_SelectionChanged();
    void sortOnClicksOf(QHeaderView* header);
    // Sorts the rows by a column's texts, the other way round on a second click.
    void sortByColumn(int column);
    void startSort();
    void finishFill();
    void stopFilling();
    void selectFirstRow();
    void continueFill();
    void takeReadRows();
    // Lists the batches read so far, at most `most` of them.
    void appendReadRows(size_t most = SIZE_MAX);
    void selectFirstReadRow();
    void startReading(BackgroundRowReader::Query query);

    CompactTableModel* model_;
    std::unique_ptr<Fill> pendingFill_;
    std::unique_ptr<BackgroundRowReader> reader_;
    std::function<void(const QString&)> readFailed_;
    BackgroundRowReader::Query readQuery_;
    std::optional<BackgroundRowReader::Query> pausedRead_;
    int readFirstRow_ = 0;
    bool firstReadRowSelected_ = false;
    std::unique_ptr<ColumnSort> sort_;
    bool sortWhenFilled_ = false;
    int lastAdded_ = -1;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool filling_ = false;
};

}  // namespace FormBind
