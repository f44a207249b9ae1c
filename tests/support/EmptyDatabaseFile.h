#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Makes an empty file named `name` in `folder` and answers its path: SQLite opens an empty file
// as an empty database.
inline QString emptyDatabaseFile(const QTemporaryDir& folder, const QString& name) {
    const QString file = QDir(folder.path()).filePath(name);
    QFile(file).open(QIODevice::WriteOnly);
    return file;
}
