// The parts of the window that it draws itself: the list's striped rows and
// shaded header, the busy overlay, the divider and the period group box.
#include "windows/main/Window1.h"

#include "platform/ui/Canvas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {
const QColor kStripe(219, 255, 255);
const QColor kHeader(210, 210, 210);
const QString kWorking = QStringLiteral("Working, Please Wait");
const QString kGroupCaption = QStringLiteral("Report and Export By Time");
}  // namespace

bool Window1::SearchResults_PaintCellBackground(QPainter& g, QSize size, int row, int) {
    if (row % 2 == 0) g.fillRect(QRect(QPoint(0, 0), size), kStripe);
    return false;
}

bool Window1::SearchResults_PaintHeaderContent(QPainter& g, QSize size, int) {
    QFont font = g.font();
    font.setBold(true);
    g.setFont(font);
    g.fillRect(QRect(QPoint(0, 0), size), kHeader);
    return false;
}

void Window1::CanvasWorking_Paint(QPainter& g, QSize size) {
    g.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    QFont font = g.font();
    font.setPixelSize(26);
    font.setBold(true);
    // 26 points suits a narrow system font; a wider one is scaled down so the whole text shows.
    const qreal room = size.width() - 8;
    const qreal designWidth = QFontMetricsF(font).horizontalAdvance(kWorking);
    if (designWidth > room) font.setPixelSize(std::max(8, int(26 * room / designWidth)));
    g.setFont(font);
    g.setPen(QColor(0xFF, 0x00, 0x00));
    const QFontMetricsF metrics(font);
    const int ascent = int(metrics.ascent());
    const int textWidth = int(metrics.horizontalAdvance(kWorking));
    // Centred across, and the band from the baseline up to the ascent centred down.
    const int x = (size.width() - textWidth) / 2;
    const int y = (size.height() + ascent) / 2;
    g.drawText(QPoint(x, y), kWorking);
}

void Window1::cnvLine_Paint(QPainter& g, QSize) {
    const Canvas* line = cnvLine();
    const int width = line->width();
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::FlatCap);
    g.setPen(pen);
    // The pen is centred on the line, so the line runs down the middle to fill the control's width.
    g.drawLine(QPointF(width / 2.0, 0), QPointF(width / 2.0, line->height()));
}

void Window1::gbxReportTime_Paint(QPainter& g, QSize size) {
    g.fillRect(QRect(QPoint(0, 0), size), gbxColor);
    // The caption's background is measured in the surface's own font, before the box's font is set.
    const QFontMetricsF startingFont(g.font());
    const double lineHeight = startingFont.height();
    const double captionWidth = startingFont.horizontalAdvance(kGroupCaption);

    // A one-point pen covers the rectangle's last column and row too, hence the 1 less.
    g.setPen(QPen(gbxBorderColor, 1));
    g.drawRect(QRect(2, 10, size.width() - 4 - 1, size.height() - 14 - 1));
    g.fillRect(QRectF(10, -5, captionWidth + 20, int(lineHeight) + 5), gbxColor);

    QFont font;
    font.setFamily(gbxFont);
    font.setBold(gbxFontBold);
    font.setPixelSize(gbxFontSize);
    g.setFont(font);
    g.setPen(gbxTextColor);
    g.drawText(QPointF(12, 10), kGroupCaption);
}
