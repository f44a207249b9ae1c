#pragma once

#include <QString>

// A folder that cannot be written for real, while a test runs: bind-mounted read-only over itself,
// or marked immutable (chattr +i, where the file system has the mark). Root alone may do either;
// a test without it skips. The folder can be written again once the object goes.
class UnwritableFolder {
public:
    enum class Way { ReadOnlyBindMount, Immutable };

    UnwritableFolder(const QString& folder, Way way);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool made() const { return made_; }

private:
    bool setImmutable(bool immutable) const;

    const QString folder_;
    const Way way_;
    bool made_ = false;
};

#define SKIP_UNLESS_UNWRITABLE(folder) \
    if (!(folder).made()) GTEST_SKIP() << "a folder is bind-mounted or marked immutable by root only"
