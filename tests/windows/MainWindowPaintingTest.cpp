#include "tests/windows/MainWindowFixture.h"

#include "formbind/controls/QueryRowsListBox.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CustomButton.h"

#include <QHeaderView>
#include <QImage>

namespace {

class MainWindowPaintingTest : public MainWindowFixture {};

QImage grabbed(QWidget* widget) { return widget->grab().toImage(); }

TEST_F(MainWindowPaintingTest, EvenRowsAreStripedAndTheHeaderIsShaded) {
    Window1* window = open();
    FormBind::QueryRowsListBox* list = window->SearchResults();
    list->setSelectedRowIndex(3);  // the selection's colour stays off the rows looked at
    const QImage rows = grabbed(list->viewport());
    // A point right of the text in the first column of each row.
    const int x = list->columnWidth(0) - 6;
    auto rowColor = [&](int row) { return QColor(rows.pixel(x, list->rowViewportPosition(row) + list->rowHeight(row) / 2)); };
    EXPECT_EQ(rowColor(0), QColor(219, 255, 255));
    EXPECT_EQ(rowColor(2), QColor(219, 255, 255));
    EXPECT_NE(rowColor(1), QColor(219, 255, 255));
    EXPECT_EQ(rowColor(1), list->palette().color(QPalette::Base));

    QHeaderView* header = list->horizontalHeader();
    const QImage headers = grabbed(header);
    EXPECT_EQ(QColor(headers.pixel(header->sectionSize(0) - 6, header->height() / 2)), QColor(210, 210, 210));
    // The caption is drawn in bold over the shade.
    int dark = 0;
    for (int px = 0; px < 60; ++px)
        for (int py = 0; py < header->height(); ++py) dark += qGray(headers.pixel(px, py)) < 100;
    EXPECT_GT(dark, 10);
}

TEST_F(MainWindowPaintingTest, DividerGroupBoxAndOverlay) {
    Window1* window = open();
    const QImage line = grabbed(find(window, "cnvLine"));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(QColor(line.pixel(x, line.height() / 2)), QColor(Qt::black)) << x;

    const QImage box = grabbed(find(window, "gbxReportTime"));
    ASSERT_EQ(box.size(), QSize(210, 161));
    const QColor black(Qt::black), background(0xE9, 0xE9, 0xE9);
    EXPECT_EQ(QColor(box.pixel(2, 100)), black);    // left border
    EXPECT_EQ(QColor(box.pixel(207, 100)), black);  // right border: left 2, width 206
    EXPECT_EQ(QColor(box.pixel(100, 156)), black);  // bottom border: top 10, height 147
    EXPECT_EQ(QColor(box.pixel(205, 10)), black);   // top border beyond the caption
    EXPECT_EQ(QColor(box.pixel(11, 10)), background);  // top border broken behind the caption
    EXPECT_EQ(QColor(box.pixel(100, 157)), background);
    EXPECT_EQ(QColor(box.pixel(1, 100)), background);

    window->Busy();
    Canvas* overlay = window->CanvasWorking();
    const QImage working = grabbed(overlay);
    EXPECT_EQ(QColor(working.pixel(1, 1)), QColor(Qt::white));
    int red = 0;
    for (int x = 0; x < working.width(); ++x)
        for (int y = 0; y < working.height(); ++y) red += QColor(working.pixel(x, y)) == QColor(255, 0, 0);
    EXPECT_GT(red, 100);
    // The whole text shows, whatever the width of the system font: the edges stay white.
    for (int y = 0; y < working.height(); ++y)
        for (int x : {0, 1, 2, working.width() - 3, working.width() - 2, working.width() - 1})
            ASSERT_EQ(QColor(working.pixel(x, y)), QColor(Qt::white)) << x << "," << y;
    // It lies above the date picker that holds it.
    const QImage all = grabbed(content(window));
    const QPoint corner = contentRect(window, "CanvasWorking").topLeft() + QPoint(2, 2);
    EXPECT_EQ(QColor(all.pixel(corner)), QColor(Qt::white));
}

TEST_F(MainWindowPaintingTest, ReportButtonsShowTheirStateColours) {
    Window1* window = open();
    CustomButton* button = window->btnReportToPDF();
    auto face = [&] { return QColor(grabbed(button).pixel(4, button->height() / 2)); };
    EXPECT_EQ(face(), QColor(0xF2, 0x6B, 0x3A));
    button->setDown(true);
    EXPECT_EQ(face(), QColor(0xF6, 0x89, 0x62));
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_EQ(face(), QColor(0xB0, 0xB0, 0xB0));
    EXPECT_EQ(button->captionColor(), QColor(0xE0, 0xE0, 0xE0));
}

}  // namespace
