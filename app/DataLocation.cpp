/*
 * Forms every data path from the user's writable Documents location: the data folder inside it,
 * the database and settings files inside that folder, and the template database in the resources
 * folder. Each call computes its path afresh.
 */
#include "app/DataLocation.h"

#include "platform/ResourcesFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataLocation {

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString dataFolder() { return QDir(documentsFolder()).filePath(QStringLiteral("Vantrel")); }

QString dataFile() { return QDir(dataFolder()).filePath(QStringLiteral("Vantrel.sqlite")); }

QString settingsFile() { return QDir(dataFolder()).filePath(QStringLiteral("Vantrel.dta")); }

QString templateFile() { return QDir(ResourcesFolder::path()).filePath(QStringLiteral("Vantrel.sqlite")); }

bool dataFolderTaken() {
    const QFileInfo folder(dataFolder());
    // isSymLink also counts a dangling link, for which exists is false, as taken.
    return (folder.exists() || folder.isSymLink()) && !folder.isDir();
}

}  // namespace DataLocation
