#include "platform/db/SQLiteDatabase.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/SQLiteBackup.h"
#include "platform/db/SQLiteFileRead.h"
#include "platform/db/SQLiteRowSet.h"
#include "platform/db/SteppedRowRead.h"
#include "platform/Exceptions.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// From this size on the data file, with the files attached beside it, holds enough rows that a read may take long.
constexpr qint64 kFileReadElsewhereBytes = 2 * 1024 * 1024;

// A pragma on a table (TableName): "schema.table" asks the pragma of that schema.
QString pragmaOn(const Database& database, const QString& pragma, const QString& table) {
    const TableName name = TableName::of(table);
    const QString schema = name.schema.isEmpty() ? QString() : database.QuoteColumn(name.schema) + QLatin1Char('.');
    return QStringLiteral("PRAGMA %1%2(%3)").arg(schema, pragma, database.QuoteColumn(name.name));
}

// The databases the connection has attached beside its file, which a connection of its own attaches
// too; none when one of them lives in this connection alone (its temp database, or one in memory)
// and holds anything a statement may name.
std::optional<QVector<SQLiteFileRead::Attached>> attachedFiles(SQLiteDatabase& database) {
    sqlite3* db = database.handle();
    const auto textAt = [](sqlite3_stmt* statement, int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    };
    QVector<SQLiteFileRead::Attached> attached;
    const SQLiteStatement list = SQLiteHandles::prepare(db, QStringLiteral("PRAGMA database_list"));
    int code;
    while ((code = sqlite3_step(list.get())) == SQLITE_ROW) {
        const QString name = textAt(list.get(), 1);
        const QString file = textAt(list.get(), 2);
        if (name == QLatin1String("main")) continue;
        if (!file.isEmpty()) {
            attached.append({name, file});
            continue;
        }
        const SQLiteStatement objects = SQLiteHandles::prepare(
            db, QStringLiteral("SELECT 1 FROM %1.sqlite_master LIMIT 1").arg(database.QuoteColumn(name)));
        const int found = sqlite3_step(objects.get());
        if (found == SQLITE_ROW) return std::nullopt;
        if (found != SQLITE_DONE) SQLiteHandles::fail(db, found);
    }
    if (code != SQLITE_DONE) SQLiteHandles::fail(db, code);
    return attached;
}

}  // namespace

void SQLiteDatabase::setDatabaseFile(const QString& file) {
    if (file != file_) connection_.reset();
    file_ = file;
}

void SQLiteDatabase::checkHoldsTable(const QString& table) const {
    const SQLiteConnection connection = SQLiteHandles::open(file_, SQLiteHandles::Access::ReadOnly);
    sqlite3* db = connection.get();
    sqlite3_busy_timeout(db, 0);
    const QByteArray sql = (QStringLiteral("SELECT * FROM ") + QuoteIdentifier(table) + QStringLiteral(" LIMIT 0")).toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr);
    const SQLiteStatement statement(raw);
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:  // a journal left behind, which a connection that may write rolls back
        return;
    default:
        SQLiteHandles::fail(db, code);
    }
}

void SQLiteDatabase::Connect() { connection_ = SQLiteHandles::open(file_, access_); }

sqlite3* SQLiteDatabase::handle() {
    // Outside a transaction the open connection holds nothing to lose, and is opened afresh when
    // it no longer fits the file at the path.
    if (connection_ && sqlite3_get_autocommit(connection_.get()) && !fitsFile()) connection_.reset();
    if (!connection_) Connect();
    return connection_.get();
}

bool SQLiteDatabase::fitsFile() const {
    // A file deleted or replaced while the connection was open: the connection would go on
    // reading the old one and fail its writes. A file put back at the path is the one used now;
    // with none there, the connection's opening says the file is gone.
    int moved = 0;
    if (sqlite3_file_control(connection_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        return false;
    // A connection opened read-only stays so until the file may be written, so that a refused save
    // can be tried again.
    return !(access_ == SQLiteHandles::Access::ReadWrite && sqlite3_db_readonly(connection_.get(), "main") == 1 &&
             SQLiteHandles::writable(file_));
}

std::unique_ptr<SQLiteBackup> SQLiteDatabase::backupTo(const QString& file) {
    handle();
    return std::make_unique<SQLiteBackup>(connection_, file);
}

std::unique_ptr<RowRead> SQLiteDatabase::readRows(const QString& sql, const QVariantList& values,
                                                  const MakeRowPacker& makePacker) {
    if (file_.isEmpty()) return Database::readRows(sql, values, makePacker);
    // A statement in the middle of its rows holds the file's shared lock, and while it does SQLite gives
    // a write on this connection no wait for another program's lock (it fails at once): a pause
    // before such a write reads the small file's rest at once, a few milliseconds.
    // A statement may name a table of a database attached to this connection, which the reading
    // connection attaches too; one that lives in this connection alone is read here, whatever the size.
    const std::optional<QVector<SQLiteFileRead::Attached>> attached = attachedFiles(*this);
    qint64 size = QFileInfo(file_).size();
    for (const SQLiteFileRead::Attached& other : attached.value_or(QVector<SQLiteFileRead::Attached>()))
        size += QFileInfo(other.file).size();
    if (!attached || size < kFileReadElsewhereBytes)
        return std::make_unique<SteppedRowRead>(SelectSQL(sql, values), makePacker,
                                                SteppedRowRead::OnPause::ReadsToTheEnd);
    return std::make_unique<SQLiteFileRead>(file_, sql, values, makePacker, *attached);
}

void SQLiteDatabase::ExecuteSQL(const QString& sql, const QVariantList& values) {
    sqlite3* db = handle();
    SQLiteStatement statement = SQLiteHandles::prepare(db, sql);
    for (int i = 0; i < values.size(); ++i) SQLiteHandles::bind(db, statement.get(), i + 1, values[i]);
    int code;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (code != SQLITE_DONE) SQLiteHandles::fail(db, code);
}

std::optional<qint64> SQLiteDatabase::ExecuteWrite(const QString& sql, const QVariantList& values) {
    ExecuteSQL(sql, values);
    // The connection that ran it: handle() might open another.
    return sqlite3_changes64(connection_.get());
}

std::unique_ptr<RowSet> SQLiteDatabase::SelectSQL(const QString& sql, const QVariantList& values) {
    sqlite3* db = handle();
    SQLiteStatement statement = SQLiteHandles::prepare(db, sql);
    for (int i = 0; i < values.size(); ++i) SQLiteHandles::bind(db, statement.get(), i + 1, values[i]);
    return std::make_unique<SQLiteRowSet>(this, connection_, std::move(statement), sql, values);
}

std::unique_ptr<PreparedStatement> SQLiteDatabase::Prepare(const QString& sql) {
    // Prepared once here so that a faulty statement fails where it is prepared.
    SQLiteHandles::prepare(handle(), sql);
    return std::make_unique<SQLitePreparedStatement>(*this, sql);
}

std::unique_ptr<RowSet> SQLiteDatabase::TableColumns(const QString& table) {
    // table_xinfo lists generated columns too, which SELECT * reads; a virtual table's hidden ones it does not.
    auto info = SelectSQL(pragmaOn(*this, QStringLiteral("table_xinfo"), table));
    QVector<QVariantList> rows;
    for (; !info->AfterLastRow(); info->MoveToNextRow()) {
        if (info->Column("hidden").IntegerValue() == 1) continue;
        const QString declared = info->Column("type").StringValue();
        const QRegularExpression size(QStringLiteral("\\((\\d+)"));
        const auto match = size.match(declared);
        rows.append({info->Column("name").StringValue(), ColumnTypes::fromDeclaredType(declared),
                     info->Column("pk").IntegerValue() > 0, info->Column("notnull").IntegerValue() != 0,
                     match.hasMatch() ? match.captured(1).toInt() : 0, info->Column("cid").IntegerValue()});
    }
    return tableColumnsResult(std::move(rows), true);
}

Database::MadeColumns SQLiteDatabase::ColumnsMadeByDatabase(const QString& table) {
    MadeColumns made;
    QStringList keys;
    bool integerKey = false;
    // table_xinfo lists the generated columns too, which table_info leaves out.
    for (auto info = SelectSQL(pragmaOn(*this, QStringLiteral("table_xinfo"), table)); !info->AfterLastRow();
         info->MoveToNextRow()) {
        const QString column = info->Column("name").StringValue();
        const qint64 hidden = info->Column("hidden").IntegerValue();
        if (hidden == 2 || hidden == 3) made.generated << column;
        if (info->Column("pk").IntegerValue() > 0) {
            keys << column;
            integerKey = info->Column("type").StringValue().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    }
    if (keys.size() != 1 || !integerKey) return made;
    // A table WITHOUT ROWID keeps its key in an index of its own; a row id needs none.
    for (auto indexes = SelectSQL(pragmaOn(*this, QStringLiteral("index_list"), table)); !indexes->AfterLastRow();
         indexes->MoveToNextRow())
        if (indexes->Column("origin").StringValue() == QLatin1String("pk")) return made;
    made.counted << keys.constFirst();
    return made;
}

bool SQLiteDatabase::InTransaction() { return connection_ && sqlite3_get_autocommit(connection_.get()) == 0; }

// The open connection's, which made the insert: a connection opened afresh knows of none.
qint64 SQLiteDatabase::LastRowID() { return connection_ ? sqlite3_last_insert_rowid(connection_.get()) : 0; }

std::optional<Database::BindCodes> SQLiteDatabase::StatementBindCodes() const {
    using Statement = SQLitePreparedStatement;
    return BindCodes{Statement::SQLITE_TEXT_BIND,   Statement::SQLITE_INTEGER_BIND, Statement::SQLITE_INTEGER_BIND,
                     Statement::SQLITE_DOUBLE_BIND, Statement::SQLITE_DOUBLE_BIND,  Statement::SQLITE_INT64_BIND};
}
