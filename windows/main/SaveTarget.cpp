/*
 * Asks for a save target through the dialog and refuses the data file, telling the user why. Both
 * choose overloads end in the same check.
 */
#include "windows/main/SaveTarget.h"

#include "app/DataLocation.h"
#include "app/FileTypeGroup1.h"
#include "platform/FileIdentity.h"

#include <QFileInfo>

namespace SaveTarget {

bool refused(const QString& target, const QString& what) {
    if (!FileIdentity::same(target, DataLocation::dataFile())) return false;
    ui::services().messageBox(
        QStringLiteral("The %1 can not be saved over the data file itself. Please choose another file.").arg(what));
    return true;
}

QString choose(const ui::SaveFileRequest& request, const QString& what) {
    const QString target = ui::services().saveFile(request);
    // A cancel and a refusal both give an empty result, so callers cannot tell them apart.
    if (target.isEmpty() || refused(target, what)) return {};
    return target;
}

QString choose(const FileType* type, const QString& suggestedName, const QString& what) {
    ui::SaveFileRequest request;
    if (type) request.filter = type->NameFilter();
    request.suggestedName = suggestedName;
    // "report.pdf" gives "pdf"; a name without a dot gives an empty suffix.
    request.defaultSuffix = QFileInfo(suggestedName).suffix();
    return choose(request, what);
}

}  // namespace SaveTarget
