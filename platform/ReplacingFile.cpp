#include "platform/ReplacingFile.h"

#include "platform/CheckedFileDevice.h"
#include "platform/Exceptions.h"
#include "platform/PartFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

ReplacingFile::ReplacingFile(const QString& target, const QString& what, const QString& creationFailure)
    : target_(target), what_(what) {
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QString failure = !creationFailure.isEmpty()
                                ? creationFailure
                                : QStringLiteral("The ") + what_ + QStringLiteral(" cannot be created in %1: %2.");
    PartFiles::removeLeftovers(folder.path());
    // Hidden, and named after the target, so a file left by a crash says where it came from.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder.filePath(PartFiles::nameFor(info.fileName()));
        // 0666 under the umask: what the user's other new files get, not a private temporary file's 0600.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            PartFiles::hold(fd);
            fd_ = fd;
            path_ = candidate;
            return;
        }
        const int error = errno;
        if (error != EEXIST) throw IOException(failure.arg(QDir::toNativeSeparators(folder.path()), qt_error_string(error)));
    }
    throw IOException(failure.arg(QDir::toNativeSeparators(folder.path()), QStringLiteral("no free name was found")));
}

ReplacingFile::~ReplacingFile() {
    // Removed before it is let go: a file that is not held any more may be taken for a leftover.
    if (!committed_) QFile::remove(path_);
    if (fd_ >= 0) ::close(fd_);
}

void ReplacingFile::write(const QByteArray& bytes) {
    try {
        CheckedFileDevice file(path_, CheckedFileDevice::Start::AtEnd);
        file.write(bytes);
        file.finish();
    } catch (const IOException& e) {
        throw IOException(QStringLiteral("The %1 %2 could not be written: %3.")
                              .arg(what_, QDir::toNativeSeparators(target_), e.Message()));
    }
}

void ReplacingFile::sync() {
    if (::fsync(fd_) != 0) {
        throw IOException(QStringLiteral("The %1 %2 cannot be written to the disk: %3.")
                              .arg(what_, QDir::toNativeSeparators(target_), qt_error_string(errno)));
    }
    synced_ = true;
}

void ReplacingFile::commit() {
    // On the disk before it replaces the target: a crash right after the rename must not
    // leave an empty file where the old one was.
    if (!synced_) sync();
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0) {
        const int error = errno;
        throw IOException(QStringLiteral("The %1 cannot replace %2: %3.")
                              .arg(what_, QDir::toNativeSeparators(target_), qt_error_string(error)));
    }
    committed_ = true;
    ::close(fd_);
    fd_ = -1;
}
