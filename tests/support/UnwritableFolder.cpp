/*
 * Makes a folder unwritable while the object lives, either by setting the immutable flag with
 * ioctl or by bind-mounting the folder read-only onto itself. The destructor undoes whichever
 * change was made, and only if made_ records that it succeeded.
 */
#include "tests/support/UnwritableFolder.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

UnwritableFolder::UnwritableFolder(const QString& folder, Way way) : folder_(folder), way_(way) {
    // Without root, made_ stays false and SKIP_UNLESS_UNWRITABLE skips the test.
    if (::geteuid() != 0) return;
    const QByteArray path = QFile::encodeName(folder_);
    if (way_ == Way::Immutable) {
        made_ = setImmutable(true);
        return;
    }
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) return;
    // A bind mount takes "read-only" only when mounted again.
    made_ = ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    // If the read-only remount fails, the plain bind mount is detached so that nothing stays
    // mounted.
    if (!made_) ::umount2(path.constData(), MNT_DETACH);
}

UnwritableFolder::~UnwritableFolder() {
    if (!made_) return;
    if (way_ == Way::Immutable) setImmutable(false);
    else ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool UnwritableFolder::setImmutable(bool immutable) const {
    const int fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; the folder's other flags are kept.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
