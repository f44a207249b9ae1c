#pragma once

#include <QString>

namespace FileIdentity {

// Whether both paths name one file (also through links); false when either does not exist.
// A file the user chooses to write must never be the data file itself.
bool same(const QString& path, const QString& other);

}  // namespace FileIdentity
