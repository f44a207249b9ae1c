#pragma once

#include <QByteArray>
#include <QHash>
#include <QProcessEnvironment>
#include <QStringList>

namespace bench {

// One side of a comparison, run as a process of its own: the benchmark's program started
// again as "--side <name> <arguments>". Alone in its process, a side meets nothing of the
// other side's memory, threads or caches. The side prints its figures, one "name value" a
// line, and the parent reads them when it has ended.
class SideProcess {
public:
    // Runs the side until it ends; fails when it fails.
    static SideProcess run(const QString& side, const QStringList& arguments,
                           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // Whether this process was started as `side`; its arguments then follow at argv[3].
    static bool isSide(int argc, char** argv, const char* side);

    // A figure the side printed; fails when it printed none of that name.
    double number(const char* name) const;
    QByteArray text(const char* name) const;

    // In the side's process: one figure for the parent.
    static void tell(const char* name, double value);
    static void tell(const char* name, const QByteArray& text);

private:
    QString side_;
    QHash<QByteArray, QByteArray> figures_;
};

}  // namespace bench
