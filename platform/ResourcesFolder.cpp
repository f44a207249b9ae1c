/*
 * Answers the resources folder: the text given to setOverride when it is not empty, else
 * "resources" beside the executable.
 */
#include "platform/ResourcesFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ResourcesFolder {

namespace {
QString& overridden() {
    static QString folder;
    return folder;
}
}  // namespace

QString path() {
    if (!overridden().isEmpty()) return overridden();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources"));
}

void setOverride(const QString& folder) { overridden() = folder; }

}  // namespace ResourcesFolder
