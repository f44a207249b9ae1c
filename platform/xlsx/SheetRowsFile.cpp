/*
 * Puts a stream of its own, made with fopencookie over a duplicate of its descriptor, in place of
 * a temporary FILE the library opened. The four static callbacks reach this object through the
 * cookie: write keeps the first failure's cause, and close clears stream_ so the destructor does
 * not close a second time. folder() asks Linux where the open file lies.
 */
#include "platform/xlsx/SheetRowsFile.h"

#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void notTakenOver(int cause) {
    throw IOException(QStringLiteral("The temporary file of a sheet's rows could not be taken over: ") +
                      qt_error_string(cause) + QLatin1Char('.'));
}

}  // namespace

SheetRowsFile::SheetRowsFile(FILE* libraryFile) {
    // A second descriptor on the same open file, so closing the library's FILE below keeps the
    // file itself open; exec does not pass it on.
    descriptor_ = ::fcntl(fileno(libraryFile), F_DUPFD_CLOEXEC, 0);
    if (descriptor_ < 0) notTakenOver(errno);
    stream_ = ::fopencookie(this, "w+", cookie_io_functions_t{&SheetRowsFile::read, &SheetRowsFile::write,
                                                              &SheetRowsFile::seek, &SheetRowsFile::close});
    // errno is saved before close can change it; libraryFile is closed only after every step that
    // may throw.
    if (!stream_) {
        const int cause = errno;
        ::close(descriptor_);
        notTakenOver(cause);
    }
    std::fclose(libraryFile);  // only its own descriptor: the file stays open through ours
}

SheetRowsFile::~SheetRowsFile() {
    if (stream_) std::fclose(stream_);
}

QString SheetRowsFile::folder() const {
    const QString opened = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(descriptor_));
    return QDir::toNativeSeparators(opened.isEmpty() ? QDir::tempPath() : QFileInfo(opened).path());
}

ssize_t SheetRowsFile::read(void* cookie, char* buffer, size_t size) {
    auto* file = static_cast<SheetRowsFile*>(cookie);
    ssize_t got;
    while ((got = ::read(file->descriptor_, buffer, size)) < 0 && errno == EINTR) {
    }
    return got;
}

ssize_t SheetRowsFile::write(void* cookie, const char* buffer, size_t size) {
    auto* file = static_cast<SheetRowsFile*>(cookie);
    size_t done = 0;
    // A write may take only part of the buffer, so the loop goes on from where it stopped; a zero
    // return, which sets no errno, is counted as ENOSPC.
    while (done < size) {
        const ssize_t written = ::write(file->descriptor_, buffer + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (!file->failure_) file->failure_ = written < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(written);
    }
    return ssize_t(done);  // fewer than asked marks the stream as failed
}

int SheetRowsFile::seek(void* cookie, off64_t* offset, int whence) {
    auto* file = static_cast<SheetRowsFile*>(cookie);
    const off64_t at = ::lseek64(file->descriptor_, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}

int SheetRowsFile::close(void* cookie) {
    auto* file = static_cast<SheetRowsFile*>(cookie);
    file->stream_ = nullptr;  // the stream is gone, whoever closed it
    return ::close(file->descriptor_);
}
