#include "platform/db/SQLiteRowSet.h"

#include "platform/CpuState.h"
#include "platform/PackedRows.h"
#include "platform/db/ColumnPacking.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace {

QStringList columnNames(sqlite3_stmt* statement) {
    QStringList names;
    for (int i = 0, count = sqlite3_column_count(statement); i < count; ++i)
        names << QString::fromUtf8(sqlite3_column_name(statement, i));
    return names;
}

QVector<int> columnTypes(sqlite3_stmt* statement) {
    QVector<int> types;
    for (int i = 0, count = sqlite3_column_count(statement); i < count; ++i) {
        const char* declared = sqlite3_column_decltype(statement, i);
        types << (declared ? ColumnTypes::fromDeclaredType(QString::fromUtf8(declared)) : ColumnTypes::String);
    }
    return types;
}

}  // namespace

SQLiteRowSet::SQLiteRowSet(RowSaving* database, SQLiteConnection connection, SQLiteStatement statement,
                           QString sql, QVariantList values)
    : RowSet(database, columnNames(statement.get()), columnTypes(statement.get())),
      connection_(std::move(connection)), statement_(std::move(statement)), sql_(std::move(sql)),
      values_(std::move(values)) {
    for (int i = 0; i < ColumnCount(); ++i) numericColumns_ << !ColumnTypes::isText(ColumnType(i));
    // Preparing the statement and describing its columns runs library code that can leave the
    // upper vector registers in use (platform/CpuState.h): stepping the rows after it spent a
    // fifth of its time converting stored numbers to doubles.
    CpuState::clearUpperVectorState();
    step();
}

qint64 SQLiteRowSet::RowCount() {
    sqlite3* db = connection_.get();
    SQLiteStatement count = SQLiteHandles::prepare(db, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql_));
    for (int i = 0; i < values_.size(); ++i) SQLiteHandles::bind(db, count.get(), i + 1, values_[i]);
    if (sqlite3_step(count.get()) != SQLITE_ROW) SQLiteHandles::fail(db);
    return sqlite3_column_int64(count.get(), 0);
}

void SQLiteRowSet::Close() {
    done_ = true;
    statement_.reset();
}

void SQLiteRowSet::advance() { step(); }

void SQLiteRowSet::step() {
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW) return;
    done_ = true;
    if (code != SQLITE_DONE) SQLiteHandles::fail(connection_.get(), code);
    // A statement ends its read transaction only when reset: the file is free for writers at once.
    sqlite3_reset(statement_.get());
}

void SQLiteRowSet::noCurrentRow() { throw DatabaseException(0, QStringLiteral("There is no current row.")); }

QString SQLiteRowSet::sourceTable(int index) const {
    if (!statement_) return {};
    const char* table = sqlite3_column_table_name(statement_.get(), index);
    return table ? QString::fromUtf8(table) : QString();
}

QVariant SQLiteRowSet::storedValue(int index) const {
    sqlite3_stmt* s = current();
    switch (sqlite3_column_type(s, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(s, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, index));
    case SQLITE_TEXT:
        return QVariant(storedString(index));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, index));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(s, index)));
    }
    default:
        return QVariant();
    }
}

bool SQLiteRowSet::storedIsNull(int index) const { return sqlite3_column_type(current(), index) == SQLITE_NULL; }

QString SQLiteRowSet::text(sqlite3_stmt* s, int index) const {
    // A number reads as the same text on every database class; texts skip the type test (the hot path).
    if (numericColumns_[index]) {
        const int type = sqlite3_column_type(s, index);
        if (type == SQLITE_FLOAT) return RowSet::storedString(index);
        // Read as text, a blob would turn into a text for every later read of the row (a picture lost).
        if (type == SQLITE_BLOB)
            return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(s, index)), sqlite3_column_bytes(s, index));
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(s, index));
}

QString SQLiteRowSet::storedString(int index) const { return text(current(), index); }

bool SQLiteRowSet::isNull(int index) const {
    if (hasEdits() || !isColumn(index)) return RowSet::isNull(index);
    return storedIsNull(index);
}

QString SQLiteRowSet::stringValue(int index) const {
    if (hasEdits() || !isColumn(index)) return RowSet::stringValue(index);
    return text(current(), index);
}

qint64 SQLiteRowSet::integerValue(int index) const {
    if (hasEdits() || !isColumn(index)) return RowSet::integerValue(index);
    return storedInteger(index);
}

QByteArrayView SQLiteRowSet::utf8Text(int index) const {
    if (hasEdits() || !isColumn(index)) return RowSet::utf8Text(index);
    return cellText(current(), index, numericColumns_[index], numberScratch_);
}

bool SQLiteRowSet::packEachRow(const ColumnPacking& packing, PackedRows& batch, size_t bytes) {
    // The rows of a read are not edited: a row being edited, a column the rows lack, or cells
    // other than the batch's, take the common way with its checks.
    const auto isCell = [&](int column) { return isColumn(column); };
    const bool straight = !IsEditing() && !hasEdits() && isColumn(packing.key) &&
                          std::all_of(packing.cells.begin(), packing.cells.end(), isCell) &&
                          packing.cells.size() == size_t(batch.columnCount()) && packing.cells.size() <= kMostCells;
    if (!straight) return RowSet::packEachRow(packing, batch, bytes);
    sqlite3_stmt* s = statement_.get();
    const size_t count = packing.cells.size();
    // Each cell's column and whether it is declared as a number, looked at once.
    int columns[kMostCells];
    bool numeric[kMostCells];
    for (size_t i = 0; i < count; ++i) {
        columns[i] = packing.cells[i];
        numeric[i] = numericColumns_[columns[i]];
    }
    const int keyColumn = packing.key;
    QByteArrayView cells[kMostCells];
    // Each number of a row is written into a scratch of its own: the row's cells are copied together.
    char numbers[kMostCells][32];
    while (!done_) {
        for (size_t i = 0; i < count; ++i) cells[i] = packing.trim(cellText(s, columns[i], numeric[i], numbers[i]));
        // As packing.packRow() reads the key: a NULL reads as 0.
        const qint64 key = sqlite3_column_int64(s, keyColumn);
        if (key != 0 || sqlite3_column_type(s, keyColumn) != SQLITE_NULL)
            batch.addRow(cells, key);
        else
            batch.addRow(cells, std::nullopt);
        step();
        if (batch.textBytes() >= bytes) break;
    }
    return AfterLastRow();
}

bool SQLiteRowSet::storedBytesAreNotText(int index) const {
    sqlite3_stmt* s = current();
    const int type = sqlite3_column_type(s, index);
    // A blob's bytes as they stand: read as a text, they would be a text for every later read.
    const void* bytes = type == SQLITE_TEXT   ? static_cast<const void*>(sqlite3_column_text(s, index))
                        : type == SQLITE_BLOB ? sqlite3_column_blob(s, index)
                                              : nullptr;
    if (!bytes) return false;  // no text, or none at all
    return !QByteArrayView(static_cast<const char*>(bytes), sqlite3_column_bytes(s, index)).isValidUtf8();
}

double SQLiteRowSet::doubleValue(int index) const {
    if (hasEdits() || !isColumn(index)) return RowSet::doubleValue(index);
    return storedDouble(index);
}

qint64 SQLiteRowSet::storedInteger(int index) const { return sqlite3_column_int64(current(), index); }

double SQLiteRowSet::storedDouble(int index) const { return sqlite3_column_double(current(), index); }

