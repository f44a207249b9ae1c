#pragma once

#include <QDate>

class ColumnValues;
class QPaintDevice;
class QPainter;
class ReportGlyphLog;

// What the controls of a report draw with while a run lays out its pages: the device,
// its painter and resolution, the page number, the date of the run and the current row.
struct ReportRun {
    QPaintDevice* device = nullptr;
    QPainter* painter = nullptr;
    double dotsPerInchX = 72;
    double dotsPerInchY = 72;
    int pageNumber = 0;
    QDate date;
    const ColumnValues* row = nullptr;  // the row set; its current row is the body's row
    ReportGlyphLog* glyphLog = nullptr;  // where a PDF file's texts beyond Latin-1 are logged
};
