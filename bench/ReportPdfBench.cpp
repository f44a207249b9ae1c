// The PDF report of 100,000 and of 1,000,000 readings (the "All" period of a long log),
// made as the window's press makes it (a ReportFrame: its read-only connection, the
// report's statement, the press's name and date), against bare QPdfWriter/QPainter calls
// that draw the same texts and lines on the same pages from a bare sqlite3 loop over the
// same statement, in the same run. Every report is made in a process of its own that
// times the report alone and reports its own peak memory; the two sides take turns in
// pairs, the ratio taken pair by pair (bench/PairedRuns.h), and their last files must
// have as many pages, the same text, and pages spread over them that differ at most in
// anti-aliasing. Then the peak memory of both at smaller sizes.
#include "app/App.h"
#include "bench/BenchSupport.h"
#include "bench/PairedRuns.h"
#include "bench/SideProcess.h"
#include "bench/TrackingData.h"
#include "reports/ReportFrame.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

namespace {

// The press of "Report To PDF" for the "All" period, as the window makes it.
ReportRequest pressOf(const QString& database, const QDateTime& now) {
    return {{ReportPeriod::AllIndex, std::nullopt}, now, QStringLiteral("Robin Example"), database};
}

void ourReport(const QString& database, const QString& pdf, const QDateTime& now) {
    ReportFrame frame(pressOf(database, now));
    if (const std::optional<QString> stop = frame.selectReadings()) throw std::runtime_error(stop->toStdString());
    frame.writePdf(pdf);
}

// A text laid out once on one line: its glyphs, placed from the start of its baseline, and its width.
struct Line {
    QGlyphRun glyphs;
    double width = 0;
    int font = 0;  // the page's glyph run of the glyphs' font, when the line is a value
};

Line layOut(const QString& text, const QFont& font, QPaintDevice& device) {
    QTextLayout layout(text, font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1) throw std::runtime_error("a text of the report is not one run of glyphs");
    QGlyphRun glyphs = runs[0];
    QList<QPointF> positions = glyphs.positions();
    for (QPointF& at : positions) at.ry() -= line.ascent();
    glyphs.setPositions(positions);
    return {glyphs, line.naturalTextWidth()};
}

// The report's page drawn by hand, the same fonts, texts, places and lines, as tightly as a
// careful hand draws it: the pen set once for the whole report, each text shaped once and
// its glyphs drawn again wherever it repeats (the header's texts, the measurement types,
// activities, intensities and comments), dates, amounts and page numbers laid out from their
// characters' glyphs and advances, each font's baseline found once, a page's values gathered
// into one run of glyphs for each font and drawn together after its last row, and a page's
// rules drawn together in one call as the page ends.
class BarePage {
public:
    BarePage(QPdfWriter& writer, const QString& date, const QString& name)
        : device_(writer), dpi_(writer.logicalDpiX()), title_(face(writer, 16, true, false)),
          underlined_(face(writer, 16, true, true)), caption_(face(writer, 12, true, false)),
          value_(face(writer, 12, false, false)) {
        rules_.reserve(512);
        const auto label = [&](const Face& f, double left, double y, double width, double height, const QString& s,
                               int align) {
            const Line line = layOut(s, f.font, writer);
            double x = left * dpi_;
            if (align) x += (width * dpi_ - line.width) / (align == 2 ? 1 : 2);
            header_.push_back({line, QPointF(x, y * dpi_ + baseline(f, height))});
        };
        label(title_, 2.83, 0.3, 0.56, 0.14, "Name:", 2);
        label(underlined_, 3.42, 0.29, 1.26, 0.15, name, 0);
        label(underlined_, 1.93, 0.29, 0.76, 0.15, date, 0);
        label(title_, 0.8, 0.3, 1.09, 0.14, "Vantrel Report:", 0);
        label(caption_, 5.9, 0.59, 1.25, 0.14, "Comment", 1);
        label(caption_, 5.1, 0.59, 0.5, 0.14, "Intensity", 1);
        label(caption_, 4.0, 0.59, 0.9, 0.14, "Activity", 1);
        label(caption_, 2.9, 0.59, 0.9, 0.14, "Measurement Type", 1);
        label(caption_, 1.94, 0.59, 0.75, 0.14, "Amount", 1);
        label(caption_, 0.78, 0.59, 0.62, 0.14, "Date and Time", 0);
        pageLabel_ = layOut("Page #", value_.font, writer);
        // The characters of dates, amounts and page numbers, each shaped once.
        for (const char c : std::string_view("0123456789 +-.:e")) {
            const Line line = layOut(QString(QLatin1Char(c)), value_.font, writer);
            characterFont_ = line.glyphs.rawFont();
            glyph_[quint8(c)] = line.glyphs.glyphIndexes()[0];
            advance_[quint8(c)] = line.width;
            isCharacter_[quint8(c)] = true;
        }
        valueBaseline_ = baseline(value_, 0.14);
        characterLine_.font = fontOf(characterFont_);
    }

    void header(QPainter& p) {
        for (const Placed& label : header_) p.drawGlyphRun(label.at, label.line.glyphs);
        for (double x : {7.25, 5.8, 5.0, 3.9, 2.79, 1.9, 0.74}) rule(x, 0.56, x, 0.76, 0);
        rule(0.74, 0.56, 7.25, 0.56, 0);
    }

    // The six values of a row, as UTF-8: date and time, amount, measurement type, activity, intensity, comment.
    void row(QPainter& p, double top, const QByteArrayView (&values)[6]) {
        rule(0.75, 0, 7.25, 0, top);
        rule(0.75, -0.01, 7.26, -0.01, top);
        rule(0.74, 0.01, 0.75, 0.24, top);
        rule(0.75, 0.23, 7.25, 0.23, top);
        for (double x : {7.25, 5.8, 5.0, 3.9, 2.79}) rule(x, 0.01, x, 0.25, top);
        rule(2.79, -0.01, 2.79, 0.24, top);
        rule(1.9, 0.01, 1.9, 0.25, top);
        const double baseline = top + 0.05 * dpi_ + valueBaseline_;
        for (int i = 5; i >= 0; --i) value(cells_[i], values[i], baseline);
    }

    // The page's values, the footer, and the page's rules.
    void finish(QPainter& p, double top, int page) {
        for (PageRun& run : pageRuns_) {
            if (run.indexes.empty()) continue;
            QGlyphRun glyphs;
            glyphs.setRawFont(run.font);
            glyphs.setRawData(run.indexes.data(), run.positions.data(), int(run.indexes.size()));
            p.drawGlyphRun(QPointF(), glyphs);
            run.indexes.clear();
            run.positions.clear();
        }
        const double baseline = top + 0.1 * dpi_ + valueBaseline_;
        p.drawGlyphRun(QPointF(5.99 * dpi_ + 0.41 * dpi_ - pageLabel_.width, baseline), pageLabel_.glyphs);
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, page).ptr;
        p.drawGlyphRun(QPointF(6.43 * dpi_, baseline), characters(QByteArrayView(number, end - number)).glyphs);
        p.drawLines(rules_.data(), int(rules_.size()));
        rules_.clear();
    }

    double dpi() const { return dpi_; }

private:
    struct Face {
        QFont font;
        double ascent, lineHeight;
    };
    struct Placed {
        Line line;
        QPointF at;
    };
    // The value glyphs of one font on the page so far, each where it stands on the page.
    struct PageRun {
        QRawFont font;
        std::vector<quint32> indexes;
        std::vector<QPointF> positions;
    };
    // A column's value: its box, its alignment, and the stretch between its rules (less a
    // clearance) where it may stand, cut with an ellipsis when wider; and each distinct text
    // it has shown, laid out and cut once.
    struct Cell {
        double boxLeft, boxWidth, from, to;  // device units
        int align;
        QHash<QByteArray, Line> lines;
    };

    static Face face(QPdfWriter& writer, double size, bool bold, bool underline) {
        QFont f("Helvetica");
        f.setPointSizeF(size * 2 / 3);
        f.setBold(bold);
        f.setUnderline(underline);
        const QFontMetricsF metrics(f, &writer);
        return {f, metrics.ascent(), metrics.ascent() + metrics.descent()};
    }
    double baseline(const Face& face, double height) const {
        return (height * dpi_ - face.lineHeight) / 2 + face.ascent;
    }
    Cell cell(double boxLeft, double boxWidth, int align, double leftRule, double rightRule) const {
        const double from = align == 0 ? std::max(boxLeft, leftRule + 0.03) : leftRule + 0.03;
        return {boxLeft * dpi_, boxWidth * dpi_, from * dpi_, (rightRule - 0.03) * dpi_, align, {}};
    }
    int fontOf(const QRawFont& font) {
        for (size_t i = 0; i < pageRuns_.size(); ++i)
            if (pageRuns_[i].font == font) return int(i);
        pageRuns_.push_back({font, {}, {}});
        return int(pageRuns_.size() - 1);
    }
    void rule(double x1, double y1, double x2, double y2, double top) {
        rules_.emplace_back(x1 * dpi_, y1 * dpi_ + top, x2 * dpi_, y2 * dpi_ + top);
    }

    // A text of dates' and numbers' characters, from their glyphs and advances.
    const Line& characters(QByteArrayView text) {
        indexes_.clear();
        positions_.clear();
        double x = 0;
        for (const char c : text) {
            indexes_.push_back(glyph_[quint8(c)]);
            positions_.emplace_back(x, 0);
            x += advance_[quint8(c)];
        }
        characterLine_.glyphs.setRawFont(characterFont_);
        characterLine_.glyphs.setRawData(indexes_.data(), positions_.data(), int(indexes_.size()));
        characterLine_.width = x;
        return characterLine_;
    }
    bool ofCharacters(QByteArrayView text) const {
        return std::all_of(text.begin(), text.end(), [&](char c) { return isCharacter_[quint8(c)]; });
    }

    void value(Cell& cell, QByteArrayView text, double baseline) {
        if (text.isEmpty()) return;
        const Line* line = nullptr;
        if (ofCharacters(text)) line = &characters(text);
        if (!line || line->width > cell.to - cell.from) {
            auto known = cell.lines.constFind(QByteArray::fromRawData(text.data(), text.size()));
            if (known == cell.lines.constEnd()) {
                const QString s = QString::fromUtf8(text);
                Line shaped = layOut(s, value_.font, device_);
                if (shaped.width > cell.to - cell.from)
                    shaped = layOut(QFontMetricsF(value_.font, &device_).elidedText(s, Qt::ElideRight, cell.to - cell.from),
                                    value_.font, device_);
                shaped.font = fontOf(shaped.glyphs.rawFont());
                known = cell.lines.insert(text.toByteArray(), shaped);
            }
            line = &*known;
        }
        double x = cell.from;
        if (cell.align == 1)
            x = std::max(std::min(cell.boxLeft + cell.boxWidth / 2 - line->width / 2, cell.to - line->width), cell.from);
        const QPointF at(x, baseline);
        if (line == &characterLine_)
            gather(line->font, indexes_, positions_, at);
        else
            gather(line->font, line->glyphs.glyphIndexes(), line->glyphs.positions(), at);
    }
    // A value's glyphs put into the page's run of their font, placed from `at`.
    template <typename Indexes, typename Positions>
    void gather(int font, const Indexes& indexes, const Positions& positions, QPointF at) {
        PageRun& run = pageRuns_[font];
        run.indexes.insert(run.indexes.end(), indexes.begin(), indexes.end());
        for (const QPointF& position : positions) run.positions.push_back(at + position);
    }

    QPdfWriter& device_;
    double dpi_;
    Face title_, underlined_, caption_, value_;
    std::vector<Placed> header_;
    Line pageLabel_;
    double valueBaseline_ = 0;
    Cell cells_[6] = {cell(0.82, 1.0, 0, 0.74, 1.9),  cell(1.94, 0.75, 1, 1.9, 2.79), cell(2.9, 0.9, 1, 2.79, 3.9),
                      cell(4.0, 0.9, 1, 3.9, 5.0),    cell(5.1, 0.5, 1, 5.0, 5.8),    cell(5.9, 1.25, 0, 5.8, 7.25)};
    QRawFont characterFont_;
    bool isCharacter_[256] = {};
    quint32 glyph_[256] = {};
    double advance_[256] = {};
    std::vector<quint32> indexes_;
    std::vector<QPointF> positions_;
    Line characterLine_;
    std::vector<QLineF> rules_;
    std::vector<PageRun> pageRuns_;
};

void bareReport(const QString& database, const QString& pdf, const QDateTime& now) {
    const ReportRequest press = pressOf(database, now);
    // The report's own statement: the same text runs on both sides.
    const QByteArray query = buildReportQuery(press.selection, press.now).sql.toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.constData(), int(query.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));

    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QSizeF(578, 758), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle("Vantrel PDF Report");
    BarePage page(writer, QLocale().toString(press.now.date(), QLocale::ShortFormat), press.userName);
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::black, page.dpi() / 72.0, Qt::SolidLine, Qt::FlatCap));
    const double headerBottom = 0.76 * page.dpi(), rowHeight = 0.23 * page.dpi();
    const double footerTop = writer.height() - 0.6 * page.dpi();
    int number = 1;
    page.header(painter);
    double top = headerBottom;
    QByteArrayView values[6];
    char amount[32];
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (top + rowHeight > footerTop) {
            page.finish(painter, footerTop, number++);
            writer.newPage();
            page.header(painter);
            top = headerBottom;
        }
        for (int column = 1; column <= 6; ++column) {
            if (sqlite3_column_type(statement, column) == SQLITE_FLOAT) {
                // A fractional amount as the report shows it: 15 significant digits, "500" for 500.0.
                const auto end = std::to_chars(amount, amount + sizeof amount, sqlite3_column_double(statement, column),
                                               std::chars_format::general, 15);
                values[column - 1] = QByteArrayView(amount, end.ptr - amount);
                continue;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            values[column - 1] = QByteArrayView(text, sqlite3_column_bytes(statement, column));
        }
        page.row(painter, top, values);
        top += rowHeight;
    }
    page.finish(painter, footerTop, number);
    painter.end();
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// The bare report, then its file put on the disk, as the report's is before it takes the target's place.
void bareReportOnDisk(const QString& database, const QString& pdf, const QDateTime& now) {
    bareReport(database, pdf, now);
    QFile written(pdf);
    if (written.open(QIODevice::ReadWrite)) ::fsync(written.handle());
}

constexpr const char* kReportSide = "report";

struct Run {
    double seconds;
    double peakMB;
};

// One report of `rows` readings into `pdf` by `side` ("ours" or "bare"), made by a process of
// its own that times the report alone, not its own start, and tells its own peak memory.
Run report(const char* side, int rows, const QString& pdf) {
    const bench::SideProcess made = bench::SideProcess::run(kReportSide, {side, QString::number(rows), pdf});
    return {made.number("seconds"), made.number("peak") / 1e6};
}

QByteArray output(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed on the report");
    return tool.readAllStandardOutput();
}

int pagesOf(const QString& pdf) {
    for (const QByteArray& line : output("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    throw std::runtime_error("pdfinfo names no page count");
}

// The text of every page, hashed: a million readings' text is large.
QByteArray textHashOf(const QString& pdf) {
    const QString text = pdf + QStringLiteral(".txt");
    output("pdftotext", {"-layout", pdf, text});
    QFile file(text);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("pdftotext wrote no text");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    file.remove();
    return hash.result();
}

// One page rendered in grey, as a viewer shows it: its width, height and pixels (a PGM image).
struct Pixels {
    QByteArray size;
    QByteArray grey;
};
Pixels pixelsOf(const QString& pdf, int page) {
    const QString n = QString::number(page);
    const QByteArray image = output("pdftoppm", {"-gray", "-r", "150", "-f", n, "-l", n, "-singlefile", pdf});
    const QList<QByteArray> header = image.left(64).split('\n');
    if (header.size() < 4 || header[0] != "P5" || header[2] != "255") throw std::runtime_error("pdftoppm gave no grey image");
    const qsizetype start = header[0].size() + header[1].size() + header[2].size() + 3;
    return {header[1], image.mid(start)};
}

// How far two renderings of a page are apart: how many pixels differ, and by how much at most.
struct PixelDifference {
    qsizetype pixels = 0, differing = 0;
    int most = 0;
};

// Both sides draw the same glyphs at the same places, but a reader may set a glyph up to a
// quarter of a pixel apart when the file gives its place otherwise (the writer puts each
// glyph at its distance from the glyph before it, to nine digits), which shifts its
// anti-aliasing by up to a quarter of black on a few of its edge pixels. More than that, or
// on more pixels than one in a thousand, is a page that looks different.
constexpr int MostAntiAliasing = 64;
constexpr double MostDifferingShare = 0.001;

// Pages spread over the two reports, the first and the last among them, rendered alike: the
// whole of a million readings' file would take long to render.
constexpr int ComparedPages = 9;
PixelDifference checkSamePixels(const QString& ours, const QString& bare, int pages) {
    PixelDifference all;
    for (int i = 0; i < ComparedPages; ++i) {
        const int page = 1 + (pages - 1) * i / (ComparedPages - 1);
        const Pixels a = pixelsOf(ours, page), b = pixelsOf(bare, page);
        if (a.size != b.size || a.grey.size() != b.grey.size())
            throw std::runtime_error("page " + std::to_string(page) + " of the two reports has other sizes");
        PixelDifference d;
        d.pixels = a.grey.size();
        for (qsizetype p = 0; p < d.pixels; ++p) {
            const int apart = std::abs(int(quint8(a.grey[p])) - int(quint8(b.grey[p])));
            d.differing += apart != 0;
            d.most = std::max(d.most, apart);
        }
        if (d.most > MostAntiAliasing || double(d.differing) > MostDifferingShare * double(d.pixels))
            throw std::runtime_error("page " + std::to_string(page) + " of the two reports looks different: " +
                                     std::to_string(d.differing) + " pixels differ, by up to " +
                                     std::to_string(d.most) + "/255");
        all.pixels += d.pixels;
        all.differing += d.differing;
        all.most = std::max(all.most, d.most);
    }
    return all;
}

void compare(int rows, int rounds) {
    QTemporaryDir folder;
    bench::trackingDatabase(rows);  // made before the clock runs
    std::vector<double> oursPeak, barePeak;
    // Each run writes its file anew where none stands.
    const QString ourPdf = QDir(folder.path()).filePath(QStringLiteral("ours.pdf"));
    const QString barePdf = QDir(folder.path()).filePath(QStringLiteral("bare.pdf"));
    const auto side = [rows](const char* name, const QString& pdf, std::vector<double>& peaks) {
        return [=, &peaks] {
            QFile::remove(pdf);
            const Run run = report(name, rows, pdf);
            peaks.push_back(run.peakMB);
            return run.seconds;
        };
    };
    const bench::PairedRuns runs =
        bench::runInTurns(rounds, side("ours", ourPdf, oursPeak), side("bare", barePdf, barePeak));
    const int pages = pagesOf(ourPdf);
    if (pages != pagesOf(barePdf)) throw std::runtime_error("the two reports have other page counts");
    if (textHashOf(ourPdf) != textHashOf(barePdf)) throw std::runtime_error("the two reports show other texts");
    const PixelDifference apart = checkSamePixels(ourPdf, barePdf, pages);

    using bench::median;
    const double ours = median(runs.ours()), bare = median(runs.baseline());
    QTextStream(stdout) << "The PDF report of " << bench::readingsText(rows) << " readings, " << pages
                        << " pages, the same text on both sides, and on " << ComparedPages
                        << " pages spread over them " << apart.differing << " of " << apart.pixels
                        << " pixels apart, by up to " << apart.most << "/255 (medians of " << rounds << " runs)"
                        << Qt::endl;
    bench::printFigure("PDF report, bare QPdfWriter/QPainter drawing", QString::number(bare, 'f', 2) + " s");
    bench::printFigure("PDF report, ReportFrame into a whole PDF file", QString::number(ours, 'f', 2) + " s");
    bench::printRatioTarget("PDF report against bare drawing", rows, runs, 1.1,
                            QString::asprintf("%.2f s against %.2f s", ours, bare));
    bench::printFigure("PDF report, peak memory, ours and bare",
                       QString::asprintf("%.1f MB, %.1f MB", median(oursPeak), median(barePeak)));
    if (rows >= 1000000)
        bench::printTarget("PDF report, peak memory", rows, median(oursPeak), 100, "MB",
                           QString::asprintf("bare %.1f MB", median(barePeak)));
}

}  // namespace

int main(int argc, char** argv) {
    App app(argc, argv);
    const QStringList arguments = app.arguments();
    // "ours|bare N PDF": one report of N readings, then its seconds and this process's peak memory.
    if (bench::SideProcess::isSide(argc, argv, kReportSide) && arguments.size() == 6) {
        const QString database = bench::trackingDatabase(arguments[4].toInt());
        const auto side = arguments[3] == "bare" ? bareReportOnDisk : ourReport;
        QElapsedTimer clock;
        clock.start();
        side(database, arguments[5], QDateTime::currentDateTime());
        bench::SideProcess::tell("seconds", clock.nsecsElapsed() / 1e9);
        bench::SideProcess::tell("peak", double(bench::peakResidentBytes()));
        return 0;
    }

    std::vector<int> sizes;
    for (int i = 1; i < arguments.size(); ++i) sizes.push_back(arguments[i].toInt());
    if (sizes.empty()) sizes = {100000, 1000000};
    // A report of a million readings takes about a minute a side: three rounds of it.
    for (const int rows : sizes) compare(rows, rows >= 1000000 ? 3 : 5);

    QTemporaryDir folder;
    const QString pdf = QDir(folder.path()).filePath("report.pdf");
    for (const char* side : {"bare", "ours"})
        for (int size : {1000, 10000})
            QTextStream(stdout) << side << ", " << size << " readings: peak memory " << report(side, size, pdf).peakMB
                                << " MB" << Qt::endl;
    return 0;
}
