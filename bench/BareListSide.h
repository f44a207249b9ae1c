#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <vector>

namespace bench {

// The bare list read (bench/BareListRead.h) as a process of its own (bench/SideProcess.h):
// there it runs as the program's reader runs, with a connection of its own, with nothing of the
// benchmark's window, list or other runs beside it.
struct BareListRun {
    double ms = 0;          // the connection included
    double cpuMs = 0;       // the processor time its process spent on it
    double firstRowMs = -1;
    qint64 rows = 0;
    qint64 textBytes = 0;   // the cells' texts alone
    QByteArray textHash;    // of the packed cells, to set beside a list's (textHash below)
};
BareListRun bareListReadInProcess(const QString& file, const QByteArray& sql, const QVariantList& values = {});

// The side's name, and its run in the benchmark's main when this process was started as it.
inline constexpr const char* kBareListSide = "bare-list";
int runBareListSide(int argc, char** argv);

// A hash of packed cells, as the bare side tells it.
QByteArray textHash(const std::vector<char>& packed);

}  // namespace bench
