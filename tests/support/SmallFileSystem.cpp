#include "tests/support/SmallFileSystem.h"

#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

SmallFileSystem::SmallFileSystem(qint64 pages) {
    const QByteArray options = "size=" + QByteArray::number(pages * PageBytes);
    mounted_ = ::geteuid() == 0 && folder_.isValid() &&
               ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}
