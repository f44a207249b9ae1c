#pragma once

#include "platform/db/ColumnValues.h"
#include "platform/db/DatabaseColumn.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <memory>

class RowSaving;
struct ColumnPacking;
class PackedRows;

// A forward cursor over the rows a query selected. It holds only the current
// row: the rows stream from the database as the cursor moves. The current row
// can be edited and saved back to its table when the query selected one table
// whose primary key is among the columns.
class RowSet : public ColumnValues {
public:
    ~RowSet() override = default;

    // The column `name` names (IndexOfColumn); a name the row set lacks is an error.
    DatabaseColumn Column(const QString& name);
    DatabaseColumn ColumnAt(int index);
    int LastColumnIndex() const { return ColumnCount() - 1; }

    virtual bool AfterLastRow() const = 0;
    void MoveToNextRow();
    // The number of rows the query selected (counted by the database, not by reading them).
    virtual qint64 RowCount() = 0;

    void EditRow();
    void SaveRow();
    bool IsEditing() const { return editing_; }
    // The columns changed since EditRow, in the row's order of columns, and their new values in the same order.
    struct Edits {
        QStringList columns;
        QVariantList values;
    };
    Edits PendingEdits() const;
    // Forgets the changes made since EditRow; the row reads as stored again and stays in edit mode.
    void DiscardEdits() { edits_.clear(); }

    virtual void Close() = 0;

    // Packs the rows from the current one on into `batch`, each as `packing` packs a row, until they
    // end or the batch holds `bytes` of text; the rows then stand on the next row. Answers whether
    // they ended. A row that fails stays in `batch` with the cells packed so far and no key, and the
    // failure is thrown.
    bool packRows(const ColumnPacking& packing, PackedRows& batch, size_t bytes);

    int ColumnCount() const final { return int(names_.size()); }
    QString ColumnName(int index) const final;
    int ColumnType(int index) const final;

    // Reads honour the edits of the current row.
    QVariant value(int index) const override;
    void setValue(int index, const QVariant& value) override;
    bool isNull(int index) const override;
    QString stringValue(int index) const override;
    qint64 integerValue(int index) const override;
    double doubleValue(int index) const override;
    // Whether the current row's stored value in that column is bytes that are not UTF-8 text, held
    // as a text or as a blob: read as a text, they read as replacement characters. Only an engine
    // that stores such bytes answers true.
    virtual bool storedBytesAreNotText(int) const { return false; }

protected:
    RowSet(RowSaving* database, QStringList names, QVector<int> types);
    // Copies the rest of a row set into memory with its columns, tables and way of saving.
    friend std::unique_ptr<RowSet> readIntoMemory(RowSet& rows);

    bool hasEdits() const { return !edits_.isEmpty(); }
    bool isColumn(int index) const { return unsigned(index) < unsigned(names_.size()); }

    virtual void advance() = 0;
    // packRows() without its care for a failure; a row set over a statement reads the cells straight into the batch.
    virtual bool packEachRow(const ColumnPacking& packing, PackedRows& batch, size_t bytes);
    // The table a column was selected from, or an empty text when the database cannot tell.
    virtual QString sourceTable(int index) const = 0;
    virtual QVariant storedValue(int index) const = 0;
    virtual bool storedIsNull(int index) const { return storedValue(index).isNull(); }
    virtual QString storedString(int index) const;
    virtual qint64 storedInteger(int index) const;
    virtual double storedDouble(int index) const;

private:
    void checkColumn(int index) const {
        if (unsigned(index) >= unsigned(names_.size())) checkIndex(index);
    }

    RowSaving* database_;
    QStringList names_;
    QVector<int> types_;
    bool editing_ = false;
    QHash<int, QVariant> edits_;
};
