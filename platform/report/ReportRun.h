#pragma once

#include "platform/report/PageTexts.h"

#include <QDate>
#include <QLineF>
#include <QPen>

#include <vector>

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

    // The texts of the page's rows so far, while the rows are laid out; drawn before the footer.
    PageTexts rowTexts;
    bool gatherTexts = false;  // whether the section being laid out is a row

    // The lines of the page laid out so far, by their pen: drawn together as the page ends, as
    // a careful hand draws a table's rules, rather than each with a pen of its own between texts.
    struct Stroke {
        QPen pen;
        std::vector<QLineF> lines;
    };
    std::vector<Stroke> strokes;
    // The stroke that draws with `pen`, made when no other does.
    size_t strokeWith(const QPen& pen) {
        for (size_t i = 0; i < strokes.size(); ++i)
            if (strokes[i].pen == pen) return i;
        strokes.push_back({pen, {}});
        return strokes.size() - 1;
    }
};
