#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/Bindable.h"
#include "formbind/OpeningHandler.h"
#include "formbind/ResultsList.h"

#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>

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

    // Appends one list row per database row; its connection then has row 0 selected and loaded,
    // when its form allows it.
    void setQueryRows(RowSet& rows);
    // A fill from a read of the connection: the rows come in batches while the window answers
    // (wait for FillFinished or !IsFilling()). Emptying the list abandons the read at once.
    ListLayout layout() override;
    void beginFill(std::function<void()> abandoned) override;
    void addRows(std::deque<PackedRows> batches, FillEnd end) override;
    bool IsFilling() const { return bool(abandonFill_); }
    // A header click's sort of a long list runs by a job until SortFinished; one clicked while the
    // list fills waits for its last row.
    bool IsSorting() const;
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
    void setRowTagAt(int row, const QVariant& tag) override;
    // The first row tagged `tag`, or -1: as fast in a long list as in a short one.
    int RowWithTag(const QVariant& tag) const override;
    void AddRow(const QStringList& cells);
    int LastAddedRowIndex() const { return lastAdded_; }
    // Removing the selected row leaves no row selected.
    void RemoveRowAt(int row) override;
    // The rows go, and with them the order a header click gave them: the header shows no sort.
    void RemoveAllRows() override;
    int SelectedRowCount() const override;
    // The first selected row, or -1.
    int SelectedRowIndex() const override;
    // -1 clears the selection.
    void setSelectedRowIndex(int row) override;

    CompactTableModel* rowsModel() const { return model_; }
    // Shows another header in place of the list's own; clicking it sorts as before.
    void replaceHeader(QHeaderView* header);

protected:
    // A key, or the mouse from a press until no button is held (a click, or a drag over other
    // rows), is one move, told to the connection once when it is over and only when it left the
    // row the form shows: on its way Qt may select several rows, and each selection told would ask
    // about unsaved changes.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The list's rows are whole: Home and End go to its first and last row.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

signals:
    void SelectionChanged();
    void Opening();
    // Every row of the last fill is in the list.
    void FillFinished();
    // The rows stand in the order of the last header click, which the header shows.
    void SortFinished();

private:
    void Event_SelectionChanged();
    // The owner's event, then the connection loads the selected row.
    void tellSelectionChanged();
    // Whether the selection names another row than the one the connection's form shows.
    bool selectionLeftTheShownRow() const;
    // Runs the view's handling of one event of a user's move; a selection the move changed is
    // told once, after the event that ends it.
    template <typename Handling>
    void partOfMove(Handling handling, bool moveEnds);
    void sortOnClicksOf(QHeaderView* header);
    // Sorts the rows by a column's texts, the other way round on a second click.
    void sortByColumn(int column);
    // The rows stand in the order clicked: the header shows it, and the selected row stays in view.
    void sorted();
    void finishFill();
    // Drops what is still to come of a fill: its read is abandoned.
    void stopFilling();
    // The rows come in no order a header click gave them: the header shows no sort.
    void forgetOrder();
    // The connection is told that rows came into the emptied list.
    void tellRowsArrived();

    // A column and its direction, as a header click orders the rows.
    struct Order {
        int column = 0;
        bool ascending = true;
    };

    CompactTableModel* model_;
    // Set while a fill runs: it abandons the read that fills the list.
    std::function<void()> abandonFill_;
    // A fill into the emptied list has not listed a row yet: its first rows are told to the
    // connection. Rows listed after a delete emptied the list are no fill's first.
    bool firstRowsAwaited_ = false;
    ColumnSort* sort_;
    // The order of the last header click since the list was last filled; the header shows it once
    // the rows stand in it.
    std::optional<Order> order_;
    int lastAdded_ = -1;
    // A user's key or mouse move is under way: Qt's selections on its way are told at its end.
    bool inUserMove_ = false;
};

}  // namespace FormBind
