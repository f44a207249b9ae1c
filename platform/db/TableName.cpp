/*
 * Splits a written table name at its first dot and joins the parts back.
 */
#include "platform/db/TableName.h"

TableName TableName::of(const QString& written) {
    const qsizetype dot = written.indexOf(QLatin1Char('.'));
    if (dot < 0) return {QString(), written};
    // "a.b.c" gives schema "a" and name "b.c".
    return {written.left(dot), written.mid(dot + 1)};
}

QString TableName::written() const { return schema.isEmpty() ? name : schema + QLatin1Char('.') + name; }
