/*
 * Maps PostgreSQL built-in type OIDs onto ColumnTypes codes and decodes text-format cells into
 * QVariants, each by one switch on the OID; an OID neither switch names becomes
 * ColumnTypes::Unknown and a UTF-8 text value.
 */
#include "platform/db/PostgreSQLTypes.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/ValueText.h"

#include <memory>

namespace PostgreSQLTypes {

// Several OIDs share one code: CharOid and BpcharOid are fixed text, while JSON, XML, UUID and
// name types all read as plain Text.
int columnType(Oid type) {
    switch (type) {
    case BoolOid: return ColumnTypes::Boolean;
    case ByteaOid: return ColumnTypes::Binary;
    case CharOid:
    case BpcharOid: return ColumnTypes::FixedText;
    case NameOid:
    case TextOid:
    case VarcharOid:
    case UnknownOid:
    case JsonOid:
    case JsonbOid:
    case XmlOid:
    case UuidOid: return ColumnTypes::Text;
    case Int2Oid: return ColumnTypes::SmallInteger;
    case Int4Oid: return ColumnTypes::Integer;
    case Int8Oid:
    case OidOid: return ColumnTypes::Int64;
    case Float4Oid: return ColumnTypes::Float;
    case Float8Oid: return ColumnTypes::Double;
    case NumericOid: return ColumnTypes::Decimal;
    case MoneyOid: return ColumnTypes::Currency;
    case DateOid: return ColumnTypes::Date;
    case TimeOid:
    case TimeTzOid: return ColumnTypes::Time;
    case TimestampOid:
    case TimestampTzOid: return ColumnTypes::Timestamp;
    default: return ColumnTypes::Unknown;
    }
}

QVariant decode(Oid type, const char* text, int length) {
    const QByteArray bytes = QByteArray::fromRawData(text, length);
    switch (type) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        // Every integer width becomes a 64-bit value; text that does not parse yields 0, as
        // QByteArray::toLongLong answers on failure.
        return QVariant(bytes.toLongLong());
    case Float4Oid:
    case Float8Oid: {
        bool ok = false;
        const double number = bytes.toDouble(&ok);
        // NaN and Infinity keep their text.
        return ok ? QVariant(number) : QVariant(QString::fromLatin1(bytes));
    }
    case NumericOid:
        return ValueText::decimalValue(bytes);
    case BoolOid:
        // PostgreSQL's text form of a boolean is "t" or "f", so only a leading 't' reads true; an
        // empty cell reads false.
        return QVariant(length > 0 && text[0] == 't');
    case ByteaOid: {
        size_t size = 0;
        std::unique_ptr<unsigned char, decltype(&PQfreemem)> raw(
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size), &PQfreemem);
        // An escape the library cannot undo gives empty bytes rather than an error.
        if (!raw) return QVariant(QByteArray());
        return QVariant(QByteArray(reinterpret_cast<const char*>(raw.get()), qsizetype(size)));
    }
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

}  // namespace PostgreSQLTypes
