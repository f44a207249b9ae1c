#pragma once

#include "platform/ui/UiServices.h"

#include <QString>

struct FileType;

namespace SaveTarget {

// Whether `target` is the data file itself, also through a link, which no backup, report, print
// or export may overwrite; the refusal is then shown ("The <what> can not be saved over the data
// file itself. ...").
bool refused(const QString& target, const QString& what);

// Asks where to save through the save dialog. Empty when the user cancelled, or chose the
// data file itself, which no backup, report or export may overwrite (the refusal is shown:
// "The <what> can not be saved over the data file itself. ...").
QString choose(const ui::SaveFileRequest& request, const QString& what);
// The same for a file of one type, offered under `suggestedName`, whose suffix the chosen
// name gets when it has none.
QString choose(const FileType* type, const QString& suggestedName, const QString& what);

}  // namespace SaveTarget
