/*
 * Starts this same program again as a child with "--side <name>" and its arguments, and turns each
 * "name value" line the child printed into a figure kept under that name. In the child, isSide
 * recognises such a start and tell prints one figure and flushes it. number and text look a figure
 * up, throwing when the side never told it.
 */
#include "bench/SideProcess.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace bench {

SideProcess SideProcess::run(const QString& side, const QStringList& arguments,
                             const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    // What the side says went wrong shows beside the benchmark's own output.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--side"), side} + arguments);
    // waitForFinished(-1) waits with no time limit; a crash, a nonzero exit code or a failure to
    // start all throw before any output is read.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("the side \"" + side.toStdString() + "\" failed");
    SideProcess figures;
    figures.side_ = side;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        // A line with no space, or one starting with a space, is skipped; a name told twice keeps
        // its last value, since insert replaces.
        if (space > 0) figures.figures_.insert(line.left(space), line.mid(space + 1));
    }
    return figures;
}

bool SideProcess::isSide(int argc, char** argv, const char* side) {
    return argc > 2 && std::strcmp(argv[1], "--side") == 0 && std::strcmp(argv[2], side) == 0;
}

QByteArray SideProcess::text(const char* name) const {
    const auto figure = figures_.constFind(QByteArray(name));
    if (figure == figures_.cend())
        throw std::runtime_error("the side \"" + side_.toStdString() + "\" told no " + name);
    return *figure;
}

double SideProcess::number(const char* name) const { return text(name).toDouble(); }

void SideProcess::tell(const char* name, double value) {
    std::printf("%s %.17g\n", name, value);
    std::fflush(stdout);
}

void SideProcess::tell(const char* name, const QByteArray& text) {
    std::printf("%s %s\n", name, text.constData());
    std::fflush(stdout);
}

}  // namespace bench
