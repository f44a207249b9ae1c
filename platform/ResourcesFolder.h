#pragma once

#include <QString>

// The folder of files that ship with the program (template database, pictures,
// printer set-up): "resources" beside the executable.
namespace ResourcesFolder {

QString path();
// Tests point the program at a folder of their own; an empty text restores the default.
void setOverride(const QString& folder);

}  // namespace ResourcesFolder
