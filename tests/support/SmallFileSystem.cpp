/*
 * Mounts a tmpfs sized in pages over a folder when run as root and unmounts it when destroyed;
 * fill, freeBytes and makeReadOnly then act on that mount through plain POSIX calls.
 */
#include "tests/support/SmallFileSystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray sizeOption(qint64 pages) { return "size=" + QByteArray::number(pages * SmallFileSystem::PageBytes); }

}  // namespace

SmallFileSystem::SmallFileSystem(qint64 pages) : SmallFileSystem(pages, QString()) {}

SmallFileSystem::SmallFileSystem(qint64 pages, const QString& folder)
    : path_(folder.isEmpty() ? own_.path() : folder) {
    // Not being root, a missing folder or a refused mount each leave mounted_ false, and the
    // destructor then unmounts nothing.
    mounted_ = ::geteuid() == 0 && QDir(path_).exists() &&
               ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       sizeOption(pages).constData()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // MNT_DETACH unmounts lazily, so files still open on it do not stop the unmount.
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

QString SmallFileSystem::filePath(const QString& name) const { return QDir(path_).filePath(name); }

qint64 SmallFileSystem::freeBytes() const {
    struct statvfs room {};
    if (::statvfs(QFile::encodeName(path_).constData(), &room) != 0) return -1;
    // Free blocks times the fragment size; e.g. 3 free blocks of 4096 bytes give 12288.
    return qint64(room.f_bfree) * qint64(room.f_frsize);
}

bool SmallFileSystem::fill() const {
    const int fd = ::open(QFile::encodeName(filePath(".filler")).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    const QByteArray page(PageBytes, 'f');
    // A tmpfs hands out whole pages: once a page is refused, none is left.
    ssize_t written;
    while ((written = ::write(fd, page.constData(), page.size())) > 0) {
    }
    // Any other error, or a write of 0 bytes, counts as not full.
    const bool full = written < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

bool SmallFileSystem::makeReadOnly() const {
    return mounted_ && ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs",
                               MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}
