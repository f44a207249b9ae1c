#pragma once

#include <QString>
#include <QVariant>
#include <functional>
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
    // The rows of a statement on a database file, read on a thread of their own.
    virtual void readQueryRows(const QString& file, const QString& sql, const QVariantList& values,
                               std::function<void(const QString&)> failed) = 0;
    // The database columns the list shows, which a search field naming none searches.
    virtual QString ShownColumns() const = 0;

    // Finding, rewriting and removing rows, for the connection.
    virtual int LastRowIndex() const = 0;
    virtual QVariant RowTagAt(int row) const = 0;
    // The first row tagged `tag`, or -1: as fast in a long list as in a short one.
    virtual int RowWithTag(const QVariant& tag) const = 0;
    virtual int ColumnCount() const = 0;
    virtual QVariant ColumnTagAt(int column) const = 0;
    virtual void setColumnTagAt(int column, const QVariant& tag) = 0;
    virtual void setCellTextAt(int row, int column, const QString& text) = 0;
    // The text a cell shows for a row: the columns named by `spec`.
    virtual QString ColumnValue(const QString& spec, ColumnValues& row) = 0;
    virtual void RemoveRowAt(int row) = 0;

    // A read on a thread of its own would hold back a write of the connection until it
    // ended: while a ReadPause lives, the read gives way, then goes on after the rows it listed.
    virtual void pauseReading() = 0;
    virtual void resumeReading() = 0;
    class ReadPause {
    public:
        explicit ReadPause(ResultsList* list) : list_(list) {
            if (list_) list_->pauseReading();
        }
        ~ReadPause() {
            if (list_) list_->resumeReading();
        }
        ReadPause(const ReadPause&) = delete;
        ReadPause& operator=(const ReadPause&) = delete;

    private:
        ResultsList* list_;
    };

    // Selecting.
    virtual int SelectedRowCount() const = 0;
    // The first selected row, or -1.
    virtual int SelectedRowIndex() const = 0;
    // -1 clears the selection.
    virtual void setSelectedRowIndex(int row) = 0;
};

}  // namespace FormBind
