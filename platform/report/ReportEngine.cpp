/*
 * Runs a banded report over a row set onto a PDF writer or a printer: it prepares the sections,
 * begins painting, draws a header, then one body for each row, and starts a new page when the next
 * body would reach the footer. Each page ends with its gathered row texts, its footer and its
 * lines. Any exception aborts the job (only a printer's does anything), ends the painter and is
 * thrown on.
 */
#include "platform/report/ReportEngine.h"

#include "platform/Exceptions.h"
#include "platform/db/RowSet.h"
#include "platform/report/ReportRun.h"
#include "platform/report/ReportSection.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

int ReportEngine::Run(RowSet& rows, QPdfWriter& writer, ReportGlyphLog* glyphLog) {
    return runOnto(rows, writer, glyphLog, [] {});
}

int ReportEngine::Run(RowSet& rows, QPrinter& printer) {
    return runOnto(rows, printer, nullptr, [&printer] { printer.abort(); });
}

namespace {

// The page's lines, each pen's at once.
void drawLines(ReportRun& run) {
    for (ReportRun::Stroke& stroke : run.strokes) {
        if (stroke.lines.empty()) continue;
        // The pen is set once for all of its lines; they are cleared for the next page.
        run.painter->setPen(stroke.pen);
        run.painter->drawLines(stroke.lines.data(), int(stroke.lines.size()));
        stroke.lines.clear();
    }
}

}  // namespace

void ReportEngine::finishPage(ReportRun& run, double footerTop) {
    run.rowTexts.draw(*run.painter);
    footer_->draw(run, footerTop);
    drawLines(run);
}

int ReportEngine::runOnto(RowSet& rows, QPagedPaintDevice& device, ReportGlyphLog* glyphLog,
                          const std::function<void()>& abortJob) {
    // All three sections are needed before anything is prepared or painted.
    if (!header_ || !body_ || !footer_) throw NilObjectException(QStringLiteral("The report has no sections."));
    ReportRun run;
    run.device = &device;
    run.dotsPerInchX = device.logicalDpiX();
    run.dotsPerInchY = device.logicalDpiY();
    run.date = Date;
    run.row = &rows;
    run.glyphLog = glyphLog;

    QPainter painter;
    run.painter = &painter;
    // Controls measure their texts on the device, so they are ready before a page is begun.
    for (ReportSection* section : {header_, body_, footer_}) section->prepare(run);
    if (!painter.begin(&device)) throw IOException(QStringLiteral("The report's pages could not be started."));

    const double headerHeight = header_->Height * run.dotsPerInchY;
    const double bodyHeight = body_->Height * run.dotsPerInchY;
    // For example, a 0.5-inch footer at 600 dots per inch on a 6600-unit page starts at 6300.
    const double footerTop = device.height() - footer_->Height * run.dotsPerInchY;
    try {
        run.pageNumber = 1;
        header_->draw(run, 0);
        double top = headerHeight;
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            // The second test keeps at least one row on each page, even when a body does not fit
            // below the header; without it, new pages would be begun forever.
            if (top + bodyHeight > footerTop && top > headerHeight) {
                finishPage(run, footerTop);
                // The device's owner knows why, and says so where it catches this.
                if (!device.newPage())
                    throw IOException(QStringLiteral("Page %1 of the report could not be started.").arg(run.pageNumber + 1));
                ++run.pageNumber;
                header_->draw(run, 0);
                top = headerHeight;
            }
            // Only the body's texts go to the page's row texts; header and footer texts are drawn
            // at once.
            run.gatherTexts = true;
            body_->draw(run, top);
            run.gatherTexts = false;
            top += bodyHeight;
        }
        finishPage(run, footerTop);
    } catch (...) {
        abortJob();
        // Ended even on failure; its result is ignored so that the first exception is the one
        // thrown.
        painter.end();
        throw;
    }
    if (!painter.end()) throw IOException(QStringLiteral("The report's pages could not be finished."));
    // The last page's number is the count of pages drawn.
    return run.pageNumber;
}
