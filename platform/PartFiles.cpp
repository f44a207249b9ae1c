#include "platform/PartFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PartFiles {

namespace {

// Taken while the program loads. A writer takes its lock just after it made its file, so a
// part file made before this moment and not held is no writer's any more; a newer one might
// be between the two steps and stays.
const std::chrono::system_clock::time_point processStart = std::chrono::system_clock::now();

// Its last change, and so its making, came before this process started.
bool madeBeforeProcessStart(const struct stat& status) {
    using namespace std::chrono;
    const nanoseconds changed = seconds(status.st_ctim.tv_sec) + nanoseconds(status.st_ctim.tv_nsec);
    return system_clock::time_point(duration_cast<system_clock::duration>(changed)) < processStart;
}

// The lock's place: the first byte, which SQLite, writing a backup into the file, never locks.
struct flock firstByteLock() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return lock;
}

bool isLeftover(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool left = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
                madeBeforeProcessStart(status);
    if (left) {
        struct flock lock = firstByteLock();
        // A lock that cannot be asked about counts as held.
        left = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
    }
    ::close(fd);
    return left;
}

}  // namespace

QString nameFor(const QString& targetName) {
    const quint32 random = QRandomGenerator::global()->generate();
    return QStringLiteral(".%1.part-%2").arg(targetName).arg(random, 8, 16, QLatin1Char('0'));
}

bool isPartFileName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.part-[0-9a-f]{8}$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(name).hasMatch();
}

void hold(int fd) {
    struct flock lock = firstByteLock();
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

void removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::NoSymLinks;
    for (const QString& name : dir.entryList({QStringLiteral(".*.part-*")}, filters)) {
        const QString path = dir.filePath(name);
        if (isPartFileName(name) && isLeftover(path)) ::unlink(QFile::encodeName(path).constData());
    }
}

}  // namespace PartFiles
