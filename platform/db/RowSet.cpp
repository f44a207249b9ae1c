/*
 * Implements the engine-independent part of a row set: column lookups, cursor moves, batch packing
 * and editing, where pending edits live in a hash that reads consult before the engine's stored
 * value. SaveRow() uses sourceTable() and the RowSaving database to find the one table and its
 * key, then writes only the changed columns.
 */
#include "platform/db/RowSet.h"

#include "platform/PackedRows.h"
#include "platform/db/ColumnPacking.h"
#include "platform/db/RowSaving.h"
#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"

#include <algorithm>

RowSet::RowSet(RowSaving* database, QStringList names, QVector<int> types)
    : database_(database), names_(std::move(names)), types_(std::move(types)) {
    // Pads or cuts the type codes to one per name, so ColumnType() never reads past types_; a
    // missing type reads as 0.
    types_.resize(names_.size());
}

QString RowSet::ColumnName(int index) const {
    checkColumn(index);
    return names_[index];
}

int RowSet::ColumnType(int index) const {
    checkColumn(index);
    return types_[index];
}

DatabaseColumn RowSet::Column(const QString& name) { return DatabaseColumn(*this, ColumnIndex(name)); }

DatabaseColumn RowSet::ColumnAt(int index) {
    checkColumn(index);
    return DatabaseColumn(*this, index);
}

void RowSet::MoveToNextRow() {
    // At the end the cursor stays put, keeping any edits; otherwise unsaved edits are dropped
    // before the engine moves.
    if (AfterLastRow()) return;
    editing_ = false;
    edits_.clear();
    advance();
}

bool RowSet::packRows(const ColumnPacking& packing, PackedRows& batch, size_t bytes) {
    try {
        return packEachRow(packing, batch, bytes);
    } catch (...) {
        batch.endOpenRow();
        throw;
    }
}

bool RowSet::packEachRow(const ColumnPacking& packing, PackedRows& batch, size_t bytes) {
    while (!AfterLastRow()) {
        packing.packRow(*this, batch);
        MoveToNextRow();
        // Checked after each row, so a batch may end past `bytes`, and at least one row is packed
        // whenever any remain.
        if (batch.textBytes() >= bytes) break;
    }
    return AfterLastRow();
}

void RowSet::EditRow() {
    if (AfterLastRow()) throw DatabaseException(0, QStringLiteral("There is no current row to edit."));
    editing_ = true;
}

void RowSet::SaveRow() {
    if (!editing_) throw DatabaseException(0, QStringLiteral("The row is not being edited."));
    if (!edits_.isEmpty()) {
        QString table;
        for (int i = 0; i < ColumnCount(); ++i) {
            const QString from = sourceTable(i);
            // Every column must name the same table, compared case-insensitively; one column the
            // database cannot place is enough to refuse.
            if (from.isEmpty() || (!table.isEmpty() && from.compare(table, Qt::CaseInsensitive) != 0))
                throw DatabaseException(0, QStringLiteral("This row set cannot be saved: it is not the rows of one table."));
            table = from;
        }
        // The row is named by every column of its table's key, each as stored.
        const QStringList keyColumns = database_->PrimaryKeyOf(table);
        QVariantList key;
        for (const QString& column : keyColumns) {
            const int index = IndexOfColumn(column);
            // A key column that was not selected stops the loop, so `key` comes up short and the
            // check below refuses.
            if (index < 0) break;
            key << storedValue(index);
        }
        // A table with no key refuses too, since no row could be named.
        if (keyColumns.isEmpty() || key.size() < keyColumns.size())
            throw DatabaseException(0, QStringLiteral("This row set cannot be saved: its table's primary key was not selected."));
        const Edits edits = PendingEdits();
        database_->UpdateRow(table, edits.columns, edits.values, keyColumns, key);
    }
    editing_ = false;
}

RowSet::Edits RowSet::PendingEdits() const {
    // In the order of the columns, so that a statement that writes them, and what its database says
    // of it, names them in the same order each time.
    QList<int> columns = edits_.keys();
    std::sort(columns.begin(), columns.end());
    Edits edits;
    for (const int column : columns) {
        edits.columns << ColumnName(column);
        edits.values << edits_.value(column);
    }
    return edits;
}

QVariant RowSet::value(int index) const {
    checkColumn(index);
    if (!edits_.isEmpty())
        if (auto edit = edits_.constFind(index); edit != edits_.cend()) return *edit;
    return storedValue(index);
}

void RowSet::setValue(int index, const QVariant& value) {
    checkColumn(index);
    if (!editing_) throw DatabaseException(0, QStringLiteral("The row must be put into edit mode before it is changed."));
    edits_.insert(index, value);
}

bool RowSet::isNull(int index) const {
    checkColumn(index);
    // An edited cell answers through the base ColumnValues test rather than the engine's stored
    // null.
    if (!edits_.isEmpty() && edits_.contains(index)) return ColumnValues::isNull(index);
    return storedIsNull(index);
}

QString RowSet::stringValue(int index) const {
    checkColumn(index);
    if (!edits_.isEmpty() && edits_.contains(index)) return ValueText::toText(edits_.value(index));
    return storedString(index);
}

qint64 RowSet::integerValue(int index) const {
    checkColumn(index);
    if (!edits_.isEmpty() && edits_.contains(index)) return ValueText::toInteger(edits_.value(index));
    return storedInteger(index);
}

double RowSet::doubleValue(int index) const {
    checkColumn(index);
    if (!edits_.isEmpty() && edits_.contains(index)) return ValueText::toDouble(edits_.value(index));
    return storedDouble(index);
}

// The default typed reads convert the stored QVariant through ValueText; being virtual, an engine
// may override them.
QString RowSet::storedString(int index) const { return ValueText::toText(storedValue(index)); }
qint64 RowSet::storedInteger(int index) const { return ValueText::toInteger(storedValue(index)); }
double RowSet::storedDouble(int index) const { return ValueText::toDouble(storedValue(index)); }

