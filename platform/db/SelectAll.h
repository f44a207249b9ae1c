#pragma once

#include <QString>

// The statement of every row of a table, the one place it is written. `table` stands as given: a
// caller quotes a name that needs it.
inline QString selectAllFrom(const QString& table) { return QStringLiteral("SELECT * FROM ") + table; }
