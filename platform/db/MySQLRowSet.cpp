/*
 * Reads the rows of a prepared statement that has run into QVariants. Each column gets a
 * MYSQL_BIND into the object's own vectors: integers as 64-bit, floating point as double, and
 * text, bytes and decimals without a buffer, read with mysql_stmt_fetch_column once fetch has
 * reported their length. When the server opened a cursor, advance fetches one row at a time.
 * Otherwise every row is read into rows_ at construction and the statement is closed. The
 * connection is held alongside the statement so the statement closes first.
 */
#include "platform/db/MySQLRowSet.h"

#include "platform/db/Database.h"
#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"


namespace {

// A statement without result metadata, such as a plain write, has no column names and no types.
QStringList columnNames(MYSQL_RES* metadata) {
    QStringList names;
    if (!metadata) return names;
    const MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
    for (unsigned i = 0, count = mysql_num_fields(metadata); i < count; ++i)
        names << QString::fromUtf8(fields[i].name, fields[i].name_length);
    return names;
}

QVector<int> columnTypes(MYSQL_RES* metadata) {
    QVector<int> types;
    if (!metadata) return types;
    const MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
    for (unsigned i = 0, count = mysql_num_fields(metadata); i < count; ++i)
        types << MySQLTypes::columnType(fields[i]);
    return types;
}

}  // namespace

MySQLRowSet::MySQLRowSet(Database* database, MySQLConnection connection, MySQLStatement statement,
                         MySQLResult metadata, QString sql, QVariantList values)
    : RowSet(database, columnNames(metadata.get()), columnTypes(metadata.get())), database_(database),
      connection_(std::move(connection)), statement_(std::move(statement)), sql_(std::move(sql)),
      values_(std::move(values)) {
    // Results must be bound before any fetch. Without a cursor, the rows stream on the connection
    // and are all read now, so the connection is free for other statements.
    if (metadata) bindColumns(metadata.get());
    if (!metadata || !(connection_->server_status & SERVER_STATUS_CURSOR_EXISTS))
        readAll();
    // Loads the first row, so a new set starts on it; with no rows, done_ is already true.
    advance();
}

void MySQLRowSet::readAll() {
    inMemory_ = true;
    // binds_ is empty when there is no metadata, so there is nothing to fetch.
    if (!binds_.empty())
        while (fetch()) rows_.append(row_);
    // A CALL ends with a status result after its rows; closing the statement
    // reads it, so the connection takes other statements again.
    statement_.reset();
}

void MySQLRowSet::bindColumns(MYSQL_RES* metadata) {
    const MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
    const unsigned count = mysql_num_fields(metadata);
    binds_.resize(count);
    integers_.resize(count);
    reals_.resize(count);
    lengths_.resize(count);
    nulls_.resize(count);
    errors_.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD& field = fields[i];
        // Holds the column's source table as "db.table", or as the table alone when the server
        // gives no database, or empty for a computed column. For example, column c of table t in
        // database shop gives "shop.t".
        tables_ << (field.org_table_length == 0 ? QString()
                    : field.db_length == 0
                        ? QString::fromUtf8(field.org_table, field.org_table_length)
                        : QString::fromUtf8(field.db, field.db_length) + QLatin1Char('.') +
                              QString::fromUtf8(field.org_table, field.org_table_length));
        kinds_.push_back(MySQLTypes::fetchKind(field));
        MYSQL_BIND& bind = binds_[i];
        bind.length = &lengths_[i];
        bind.is_null = &nulls_[i];
        bind.error = &errors_[i];
        switch (kinds_.back()) {
        case MySQLTypes::Fetch::Integer:
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.buffer = &integers_[i];
            // With UNSIGNED_FLAG set, the library writes an unsigned BIGINT's bits into the signed
            // slot.
            bind.is_unsigned = (field.flags & UNSIGNED_FLAG) != 0;
            break;
        case MySQLTypes::Fetch::Real:
        // A single-precision column is also fetched as a double and narrowed back in fetchedValue.
        case MySQLTypes::Fetch::Single:
            bind.buffer_type = MYSQL_TYPE_DOUBLE;
            bind.buffer = &reals_[i];
            break;
        case MySQLTypes::Fetch::Bytes:
            // No buffer: the fetch reports the length, fetchedValue then reads exactly that much.
            bind.buffer_type = MYSQL_TYPE_BLOB;
            break;
        default:
            bind.buffer_type = MYSQL_TYPE_STRING;
        }
    }
    if (mysql_stmt_bind_result(statement_.get(), binds_.data())) MySQLHandles::fail(statement_.get());
}

void MySQLRowSet::advance() {
    if (!inMemory_) {
        done_ = !fetch();
        return;
    }
    // Walks rows_ with next_: with 2 rows, successive calls give row 0, then row 1, then done_.
    done_ = next_ >= rows_.size();
    row_ = done_ ? QVariantList() : rows_[next_++];
}

bool MySQLRowSet::fetch() {
    row_.clear();
    // After readAll or Close, the statement is gone, so fetch reports no data.
    const int code = statement_ ? mysql_stmt_fetch(statement_.get()) : MYSQL_NO_DATA;
    if (code == MYSQL_NO_DATA) return false;
    // MYSQL_DATA_TRUNCATED is expected, because the bufferless text and bytes binds always report
    // truncation, with the true length left in lengths_.
    if (code != 0 && code != MYSQL_DATA_TRUNCATED) {
        // A statement that writes and returns rows (INSERT ... RETURNING) hears the server refuse
        // the write while its rows are read, and the client library keeps that on the connection.
        MYSQL_STMT* statement = statement_.get();
        const bool onStatement = mysql_stmt_errno(statement) != 0;
        const DatabaseException error(
            int(onStatement ? mysql_stmt_errno(statement) : mysql_errno(connection_.get())),
            QString::fromUtf8(onStatement ? mysql_stmt_error(statement) : mysql_error(connection_.get())));
        // Closing first leaves the set done and releases the statement before the error
        // propagates.
        Close();
        throw error;
    }
    for (int i = 0; i < int(binds_.size()); ++i) row_ << fetchedValue(i);
    return true;
}

QVariant MySQLRowSet::fetchedValue(int index) {
    if (nulls_[index]) return QVariant();
    switch (kinds_[index]) {
    case MySQLTypes::Fetch::Integer:
        // An unsigned BIGINT beyond the signed range keeps its own value.
        if (binds_[index].is_unsigned && integers_[index] < 0) return QVariant(quint64(integers_[index]));
        return QVariant(qint64(integers_[index]));
    case MySQLTypes::Fetch::Real:
        return QVariant(reals_[index]);
    case MySQLTypes::Fetch::Single:
        // The client widens the column's float exactly, to digits nobody stored.
        return QVariant(ValueText::singlePrecisionValue(float(reals_[index])));
    default:
        break;
    }
    // The buffer is sized to the length fetch reported. An empty value skips
    // mysql_stmt_fetch_column and yields empty bytes or empty text.
    QByteArray data(qsizetype(lengths_[index]), Qt::Uninitialized);
    if (!data.isEmpty()) {
        MYSQL_BIND column{};
        unsigned long length = 0;
        column.buffer_type = binds_[index].buffer_type;
        column.buffer = data.data();
        column.buffer_length = static_cast<unsigned long>(data.size());
        column.length = &length;
        // Offset 0 reads the whole value into the buffer, which is exactly its size.
        if (mysql_stmt_fetch_column(statement_.get(), &column, unsigned(index), 0))
            MySQLHandles::fail(statement_.get());
    }
    switch (kinds_[index]) {
    case MySQLTypes::Fetch::Bytes:
        return QVariant(data);
    case MySQLTypes::Fetch::Decimal:
        // A decimal arrives as text and becomes a value through ValueText::decimalValue.
        return ValueText::decimalValue(data);
    default:
        return QVariant(QString::fromUtf8(data));
    }
}

QVariant MySQLRowSet::storedValue(int index) const {
    // Reading past the last row throws. An index outside the row gives an invalid QVariant.
    if (done_) throw DatabaseException(0, QStringLiteral("There is no current row."));
    return row_.value(index);
}

qint64 MySQLRowSet::RowCount() {
    if (inMemory_) return rows_.size();
    // The rows still wait on the server, so the server counts them.
    return database_->CountRows(sql_, values_);
}

// Clearing rows_ and setting done_ makes storedValue throw from now on, and RowCount of an
// in-memory set 0.
void MySQLRowSet::Close() {
    done_ = true;
    statement_.reset();
    rows_.clear();
}
