#pragma once

#include <QString>

// The statement of every row of a table, the one place it is written. `table` stands as the
// statement names it: quoted by a caller that quotes (the connection's own selects), as given
// by one that must keep the engine's folding of unquoted names (the search).
inline QString selectAllFrom(const QString& table) { return QStringLiteral("SELECT * FROM ") + table; }
