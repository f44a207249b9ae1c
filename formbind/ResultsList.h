#pragma once

#include "formbind/ListLayout.h"
#include "platform/PackedRows.h"

#include <QString>
#include <QVariant>
#include <deque>
#include <functional>

class ColumnValues;
class QObject;

namespace FormBind {

// The results list as its table connection and the search field use it: rows
// tagged with their record's key, columns tagged with the database columns
// they show, one selected row at most. The list only receives the rows of a
// read; the connection owns the read.
class ResultsList {
public:
    virtual ~ResultsList() = default;

    // The list as an object, so that its users notice when it goes.
    virtual QObject* listObject() = 0;

    // Filling, for the connection's reads.
    virtual void RemoveAllRows() = 0;
    // What the list shows of each database row; the key column is the connection's to fill in.
    virtual ListLayout layout() = 0;
    // A fill from a read begins: its rows come in batches packed as layout() says. Emptying the
    // list before the fill ends calls `abandoned`, which drops the rows still to come.
    virtual void beginFill(std::function<void()> abandoned) = 0;
    // Where the fill stands after these batches: going on, ended whole, or failed.
    enum class FillEnd { NotYet, Whole, Failed };
    // Lists the batches, and tells the connection when they are the first rows of a fill begun in the
    // emptied list, not rows listed after a delete emptied it (the connection's gate decides whether
    // the first is selected and shown); a fill that ended whole is finished.
    virtual void addRows(std::deque<PackedRows> batches, FillEnd end) = 0;
    // The database columns the list shows, which a search field naming none searches.
    virtual QString ShownColumns() const = 0;

    // Finding, rewriting and removing rows, for the connection.
    virtual int LastRowIndex() const = 0;
    virtual QVariant RowTagAt(int row) const = 0;
    virtual void setRowTagAt(int row, const QVariant& tag) = 0;
    // The first row tagged `tag`, or -1: as fast in a long list as in a short one.
    virtual int RowWithTag(const QVariant& tag) const = 0;
    virtual int ColumnCount() const = 0;
    virtual QVariant ColumnTagAt(int column) const = 0;
    virtual void setColumnTagAt(int column, const QVariant& tag) = 0;
    virtual void setCellTextAt(int row, int column, const QString& text) = 0;
    // The text a cell shows for a row: the columns named by `spec`.
    virtual QString ColumnValue(const QString& spec, ColumnValues& row) = 0;
    virtual void RemoveRowAt(int row) = 0;

    // Selecting.
    virtual int SelectedRowCount() const = 0;
    // The first selected row, or -1.
    virtual int SelectedRowIndex() const = 0;
    // -1 clears the selection.
    virtual void setSelectedRowIndex(int row) = 0;
};

}  // namespace FormBind
