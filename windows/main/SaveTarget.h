#pragma once

#include "platform/ui/UiServices.h"

#include <QString>

namespace SaveTarget {

// Asks where to save through the save dialog. Empty when the user cancelled, or chose the
// data file itself, which no backup, report or export may overwrite (the refusal is shown:
// "The <what> can not be saved over the data file itself. ...").
QString choose(const ui::SaveFileRequest& request, const QString& what);

}  // namespace SaveTarget
