/*
 * Points HOME at a temporary folder and the program's resources folder at a temporary copy of the
 * built resources, restoring both when destroyed, so a test's files are isolated from the real
 * ones. The constructor copies the built files, sets the resources override and clears
 * PictureCache. The destructor clears the override, clears the cache and restores HOME. The path
 * helpers derive every data path from the Documents location that the temporary HOME yields.
 * provisionDataFile and writeSettings put files there, and readFile and writeFile are plain file
 * helpers for tests.
 */
#include "tests/support/TempHome.h"

#include "platform/ResourcesFolder.h"
#include "platform/ui/PictureCache.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// The previous HOME is captured in the initialiser list, before HOME is replaced on the next line.
TempHome::TempHome() : oldHome_(qgetenv("HOME")) {
    qputenv("HOME", home_.path().toUtf8());
    // With no XDG_CONFIG_HOME, locations that depend on the config folder resolve under the
    // temporary HOME rather than the real user's.
    qunsetenv("XDG_CONFIG_HOME");
    // Documents starts empty, so the data folder and its files exist only once a test creates
    // them.
    QDir(home_.path()).mkdir(QStringLiteral("Documents"));
    const QDir built(builtResources());
    for (const QString& name : built.entryList(QDir::Files))
        QFile::copy(built.filePath(name), QDir(resources_.path()).filePath(name));
    ResourcesFolder::setOverride(resources_.path());
    // Cleared here and in the destructor, so each test starts with the cache empty and leaves it
    // empty.
    PictureCache::clear();
}

TempHome::~TempHome() {
    ResourcesFolder::setOverride(QString());
    PictureCache::clear();
    qputenv("HOME", oldHome_);
}

QString TempHome::documents() const { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
QString TempHome::dataFolder() const { return QDir(documents()).filePath(QStringLiteral("Vantrel")); }
QString TempHome::dataFile() const { return QDir(dataFolder()).filePath(QStringLiteral("Vantrel.sqlite")); }
QString TempHome::settingsFile() const { return QDir(dataFolder()).filePath(QStringLiteral("Vantrel.dta")); }

void TempHome::provisionDataFile() const {
    QDir().mkpath(dataFolder());
    // QFile::copy does not overwrite an existing file, so a second call keeps the first copy.
    QFile::copy(QDir(resources()).filePath(QStringLiteral("Vantrel.sqlite")), dataFile());
    // Whatever permissions the copied file took, the owner can read and write it afterwards.
    QFile(dataFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void TempHome::writeSettings(const QByteArray& content) const {
    QDir().mkpath(dataFolder());
    QFile file(settingsFile());
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

QByteArray TempHome::readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TempHome::writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // This is true only if the file opens and every byte is written; for example, writing 10 bytes
    // with 9 written returns false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QString TempHome::builtResources() { return QStringLiteral(VANTREL_BUILT_RESOURCES); }
