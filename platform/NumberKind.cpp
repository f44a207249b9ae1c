#include "platform/NumberKind.h"

NumberKind numberKindOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return NumberKind::Whole;
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberKind::Fraction;
    default:
        return NumberKind::None;
    }
}
