/*
 * Writes a file through POSIX calls behind a QIODevice, gathering small writes in a 64 KiB buffer.
 * The first errno is kept and stops every later write, and finish() flushes, closes and throws
 * that cause.
 */
#include "platform/CheckedFileDevice.h"

#include "platform/Exceptions.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qsizetype BufferBytes = 64 * 1024;  // few system calls for a writer's many small writes

}  // namespace

CheckedFileDevice::CheckedFileDevice(const QString& path, Start start) {
    // Without O_CREAT the file must already exist. Empty truncates it, and AtEnd appends each
    // write.
    const int flags = O_WRONLY | O_CLOEXEC | (start == Start::Empty ? O_TRUNC : O_APPEND);
    fd_ = ::open(QFile::encodeName(path).constData(), flags);
    if (fd_ < 0) {
        error_ = errno;
        throwCause();
    }
    buffer_.reserve(BufferBytes);
    QIODevice::open(QIODevice::WriteOnly);
}

CheckedFileDevice::~CheckedFileDevice() {
    if (fd_ >= 0) ::close(fd_);
}

void CheckedFileDevice::throwCause() const { throw IOException(qt_error_string(error_)); }

void CheckedFileDevice::writeOut(const char* data, qint64 length) {
    while (length > 0 && !error_) {
        const ssize_t written = ::write(fd_, data, size_t(length));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            error_ = errno;
        } else {
            data += written;
            length -= written;
        }
    }
}

qint64 CheckedFileDevice::writeData(const char* data, qint64 length) {
    // Example: 60 KiB buffered plus an 8 KiB write would pass 64 KiB, so the buffer is written out
    // first.
    if (buffer_.size() + length > BufferBytes) {
        writeOut(buffer_.constData(), buffer_.size());
        buffer_.truncate(0);
    }
    if (length >= BufferBytes) {
        writeOut(data, length);
    } else if (!error_) {
        buffer_.append(data, length);
    }
    return error_ ? -1 : length;
}

void CheckedFileDevice::finish() {
    writeOut(buffer_.constData(), buffer_.size());
    buffer_.truncate(0);
    const int fd = fd_;
    // The descriptor is cleared before closing, so the destructor cannot close it a second time; a
    // close error counts only when no write failed.
    fd_ = -1;
    if (::close(fd) != 0 && !error_) error_ = errno;
    QIODevice::close();
    if (error_) throwCause();
}
