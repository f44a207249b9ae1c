/*
 * Maps a declared SQL type to a code. The name is lowered, its parenthesised part and " unsigned"
 * are removed and its spaces are simplified; it is then looked up exactly, else matched by prefix
 * or suffix. The is* functions group the codes by kind.
 */
#include "platform/db/ColumnTypes.h"

#include <QHash>
#include <QRegularExpression>

namespace ColumnTypes {

int fromDeclaredType(const QString& declared) {
    static const QHash<QString, int> exact = {
        {"smallint", SmallInteger}, {"int2", SmallInteger}, {"tinyint", SmallInteger},
        {"integer", Integer}, {"int", Integer}, {"int4", Integer}, {"mediumint", Integer}, {"serial", Integer},
        {"bigint", Int64}, {"int8", Int64}, {"bigserial", Int64},
        {"char", FixedText}, {"character", FixedText}, {"nchar", FixedText}, {"bpchar", FixedText},
        {"text", Text}, {"varchar", Text}, {"character varying", Text}, {"nvarchar", Text}, {"clob", Text},
        {"float", Float}, {"float4", Float},
        {"real", Double}, {"double", Double}, {"double precision", Double}, {"float8", Double},
        {"decimal", Decimal}, {"numeric", Decimal},
        {"money", Currency}, {"currency", Currency},
        {"date", Date},
        {"time", Time},
        {"datetime", Timestamp}, {"timestamp", Timestamp},
        {"boolean", Boolean}, {"bool", Boolean},
        {"binary", Binary}, {"varbinary", Binary}, {"bytea", Binary},
        {"blob", Blob}, {"tinyblob", Blob}, {"mediumblob", Blob}, {"longblob", Blob},
        {"long varbinary", LongBinary},
        {"picture", Picture}, {"image", Picture},
    };
    // Greedy, from the first "(" to the last ")": "numeric(10,2)" becomes "numeric".
    static const QRegularExpression sizeSuffix(QStringLiteral("\\(.*\\)"));
    QString name = declared.toLower();
    name.remove(sizeSuffix);
    // Runs before simplified(), so "int(10) unsigned" ends as "int" and finds Integer.
    name.remove(QStringLiteral(" unsigned"));
    name = name.simplified();
    // An empty declaration, as of a typeless column, is the untyped String.
    if (name.isEmpty()) return String;
    if (auto found = exact.constFind(name); found != exact.constEnd()) return *found;
    // "timestamp(3) with time zone" loses "(3)", misses the table and lands here.
    if (name.startsWith(QLatin1String("timestamp"))) return Timestamp;
    // The space makes "time with time zone" match here, while a longer word that begins with
    // "time" does not.
    if (name.startsWith(QLatin1String("time "))) return Time;
    if (name.endsWith(QLatin1String("text"))) return Text;
    return Unknown;
}

bool isInteger(int code) { return code == SmallInteger || code == Integer || code == Int64; }
bool isText(int code) { return code == FixedText || code == Text || code == String; }
bool isNumeric(int code) {
    return isInteger(code) || code == Float || code == Double || code == Currency || code == Decimal;
}
// Relies on codes 14 to 17 being exactly the four binary kinds.
bool isPicture(int code) { return code >= Binary && code <= Picture; }

}  // namespace ColumnTypes
