#pragma once

#include <QString>
#include <QTemporaryDir>

// A file system that fills up for real: a tmpfs of a few pages mounted over a new folder
// while a test runs. Only root may mount; a test without it skips.
class SmallFileSystem {
public:
    static constexpr qint64 PageBytes = 4096;  // a tmpfs hands out its room in pages of this size
    static qint64 pagesOf(qint64 bytes) { return (bytes + PageBytes - 1) / PageBytes; }

    explicit SmallFileSystem(qint64 pages);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

#define SKIP_UNLESS_MOUNTED(disk) \
    if (!(disk).mounted()) GTEST_SKIP() << "a tmpfs can be mounted by root only"
