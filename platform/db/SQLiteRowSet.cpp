#include "platform/db/SQLiteRowSet.h"

#include "platform/db/ColumnTypes.h"
#include "platform/Exceptions.h"

SQLiteRowSet::SQLiteRowSet(Database* database, SQLiteConnection connection, SQLiteStatement statement,
                           QString sql, QVariantList values)
    : RowSet(database), connection_(std::move(connection)), statement_(std::move(statement)),
      sql_(std::move(sql)), values_(std::move(values)) {
    sqlite3_stmt* s = statement_.get();
    columnCount_ = sqlite3_column_count(s);
    for (int i = 0; i < columnCount_; ++i) {
        names_ << QString::fromUtf8(sqlite3_column_name(s, i));
        const char* declared = sqlite3_column_decltype(s, i);
        types_ << (declared ? ColumnTypes::fromDeclaredType(QString::fromUtf8(declared)) : ColumnTypes::String);
    }
    step();
}

QString SQLiteRowSet::ColumnName(int index) const {
    checkIndex(index);
    return names_[index];
}

int SQLiteRowSet::ColumnType(int index) const {
    checkIndex(index);
    return types_[index];
}

qint64 SQLiteRowSet::RowCount() {
    sqlite3* db = connection_.get();
    SQLiteStatement count = SQLiteHandles::prepare(db, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql_));
    for (int i = 0; i < values_.size(); ++i) SQLiteHandles::bind(db, count.get(), i + 1, values_[i]);
    if (sqlite3_step(count.get()) != SQLITE_ROW) SQLiteHandles::fail(db);
    return sqlite3_column_int64(count.get(), 0);
}

void SQLiteRowSet::Close() {
    statement_.reset();
    done_ = true;
}

void SQLiteRowSet::advance() { step(); }

void SQLiteRowSet::step() {
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW) return;
    done_ = true;
    if (code != SQLITE_DONE) SQLiteHandles::fail(connection_.get(), code);
}

sqlite3_stmt* SQLiteRowSet::current() const {
    if (AfterLastRow()) throw DatabaseException(0, QStringLiteral("There is no current row."));
    return statement_.get();
}

QString SQLiteRowSet::sourceTable(int index) const {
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

QString SQLiteRowSet::storedString(int index) const {
    sqlite3_stmt* s = current();
    if (sqlite3_column_type(s, index) == SQLITE_FLOAT) return RowSet::storedString(index);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(s, index));
}

qint64 SQLiteRowSet::storedInteger(int index) const { return sqlite3_column_int64(current(), index); }

double SQLiteRowSet::storedDouble(int index) const { return sqlite3_column_double(current(), index); }
