/*
 * Waits on file-system change notices for a printed PDF to end with its %%EOF mark, with a
 * single-shot timer as the only other way out.
 */
#include "tests/support/PrintedFile.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {

bool whole(const QString& path) {
    QFile file(path);
    // Only the last 8 bytes are read: a file still being written has not yet got its end mark
    // there.
    return file.open(QIODevice::ReadOnly) && file.size() > 8 && file.seek(file.size() - 8) &&
           file.readAll().contains("%%EOF");
}

}  // namespace

bool waitForPrintedFile(const QString& path, int failAfterMs) {
    QFileSystemWatcher watcher({QFileInfo(path).absolutePath()});
    QEventLoop loop;
    const auto check = [&] {
        // The file itself is watched once it exists, for the writes that complete it.
        if (QFileInfo::exists(path) && !watcher.files().contains(path)) watcher.addPath(path);
        if (whole(path)) loop.quit();
    };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, check);
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, check);
    QTimer failure;
    failure.setSingleShot(true);
    QObject::connect(&failure, &QTimer::timeout, &loop, &QEventLoop::quit);
    failure.start(failAfterMs);
    check();
    // The check before exec catches a file that is already whole, which would otherwise wait for a
    // change that never comes.
    if (!whole(path)) loop.exec();
    return whole(path);
}
