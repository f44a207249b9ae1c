#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class ColumnValues;
class QObject;
class RowSet;

namespace FormBind {

// The results list as its table connection and the search field use it: rows
// tagged with their record's key, columns tagged with the database columns
// they show, one selected row at most.
class ResultsList {
public:
    virtual ~ResultsList() = default;

    // The list as an object, so that its users notice when it goes.
    virtual QObject* listObject() = 0;

    // Filling, for the search field.
    virtual void RemoveAllRows() = 0;
    virtual void setQueryRows(std::unique_ptr<RowSet> rows) = 0;
    // The database columns the list shows, which a search field naming none searches.
    virtual QString ShownColumns() const = 0;

    // Finding, rewriting and removing rows, for the connection.
    virtual int LastRowIndex() const = 0;
    virtual QVariant RowTagAt(int row) const = 0;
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
