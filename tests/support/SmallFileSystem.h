#pragma once

#include <QString>
#include <QTemporaryDir>

// A file system that fills up for real: a tmpfs of a few pages mounted over a new folder, or
// over a folder the test names, while a test runs. Only root may mount; a test without it skips.
class SmallFileSystem {
public:
    static constexpr qint64 PageBytes = 4096;  // a tmpfs hands out its room in pages of this size
    static qint64 pagesOf(qint64 bytes) { return (bytes + PageBytes - 1) / PageBytes; }

    explicit SmallFileSystem(qint64 pages);
    // Mounted over `folder`, which must exist; what it held is hidden until the tmpfs goes.
    SmallFileSystem(qint64 pages, const QString& folder);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const;

    // The room left on it, in bytes: a file deleted while still open keeps its room taken.
    qint64 freeBytes() const;
    // Takes the room that is left with a file of its own: the next write that needs a page fails.
    bool fill() const;
    // Mounts it again read-only: nothing on it can be written, by root neither. The system refuses
    // while a file on it is open for writing.
    bool makeReadOnly() const;

private:
    QTemporaryDir own_;
    QString path_;
    bool mounted_ = false;
};

#define SKIP_UNLESS_MOUNTED(disk) \
    if (!(disk).mounted()) GTEST_SKIP() << "a tmpfs can be mounted by root only"
