#pragma once

#include <QDate>

#include <functional>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class ReportGlyphLog;
struct ReportRun;
class ReportSection;
class RowSet;

// A banded report: a page header at the top of every page, a body printed once for
// each row one under the other, and a page footer whose lower edge lies on the page's
// lower edge. Sections span the page from its left edge; a page holds at least one row.
// Pages are drawn as they are laid out, so memory does not grow with their number; the
// texts of a page's rows are drawn together after its last row (PageTexts), its lines after
// its footer.
class ReportEngine {
public:
    ReportEngine() = default;
    virtual ~ReportEngine() = default;
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    void AddHeader(ReportSection& section) { header_ = &section; }
    void AddFooter(ReportSection& section) { footer_ = &section; }
    void AddDetail(ReportSection& section) { body_ = &section; }

    // The date the report's date labels print: the day of the run, given by whoever runs it,
    // so that drawing reads no clock and may run on any thread.
    QDate Date;

    // Draws the report over every row of `rows`, from its current row on, onto the
    // writer's pages, and answers how many pages it drew (a written file is checked
    // against it). Failures are exceptions; the writer's output is then incomplete.
    // The glyphs of texts beyond Latin-1 are logged in `glyphLog` as they are first drawn.
    int Run(RowSet& rows, QPdfWriter& writer, ReportGlyphLog* glyphLog = nullptr);
    // The same onto a printer whose painting has not begun; a failure aborts the print job.
    int Run(RowSet& rows, QPrinter& printer);

private:
    int runOnto(RowSet& rows, QPagedPaintDevice& device, ReportGlyphLog* glyphLog, const std::function<void()>& abortJob);

    // Draws the page's row texts, its footer and its lines.
    void finishPage(ReportRun& run, double footerTop);

    ReportSection* header_ = nullptr;
    ReportSection* body_ = nullptr;
    ReportSection* footer_ = nullptr;
};
