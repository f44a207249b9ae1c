/*
 * Checks the main window's design against fixed numbers. kControls gives each control's rectangle
 * on a 1194 × 612 content area and its edge locks, and grown() shifts or stretches that rectangle
 * by how far the content area has grown. The tests compare every control at the minimum size and
 * at a larger one, then check parenting, the minimum size, label and button fonts and colours, the
 * value lists, what is hidden after opening, the form binding and the tab chain.
 */
#include "tests/windows/MainWindowFixture.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/RadioButtonGroup.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class MainWindowLayoutTest : public MainWindowFixture {};

// Each visible control where the layout puts it on a content area of 1194 × 612, and its locked edges.
struct Designed {
    // The control's objectName, looked up with find.
    const char* name;
    QRect rect;
    // Letters for the locked edges: L, T, R, B.
    const char* locks;
};
// Rectangles in the design's content coordinates, including those of controls nested inside other
// controls.
const Designed kControls[] = {
    {"SearchResults", {9, 34, 373, 567}, "LTRB"},
    {"EditingButton1", {418, 7, 348, 30}, "TR"},
    {"SearchTracking", {9, 7, 373, 22}, "LTR"},
    {"btnRefresh", {527, 49, 125, 30}, "TR"},
    {"lblName", {798, 232, 45, 20}, "TR"},
    {"txtName", {855, 232, 327, 22}, "TR"},
    {"btnAbout", {1034, 565, 63, 30}, "RB"},
    {"dtpDate", {418, 114, 348, 191}, "TR"},
    {"imgFitnessIcon", {510, 148, 150, 150}, "TR"},
    {"CanvasWorking", {454, 195, 276, 61}, "TR"},
    {"lblDateTime", {418, 91, 156, 20}, "TR"},
    {"lblRequired3", {589, 91, 63, 20}, "TR"},
    {"lblAmount", {394, 317, 124, 22}, "TR"},
    {"numAmount", {527, 317, 164, 22}, "TR"},
    {"lblMeasureType", {394, 351, 125, 30}, "TR"},
    {"lblIntensity", {397, 433, 125, 30}, "TR"},
    {"lblComments", {397, 475, 125, 20}, "TR"},
    {"txtComments", {397, 501, 384, 100}, "TR"},
    {"lblReporting", {798, 7, 436, 40}, "TR"},
    {"cnvLine", {793, 10, 3, 592}, "TRB"},
    {"btnBackupData", {812, 565, 99, 30}, "RB"},
    {"btnRestoreDataInstructions", {923, 565, 99, 30}, "RB"},
    {"btnReportToPDF", {1043, 123, 131, 22}, "TR"},
    {"btnExportToExcel", {1042, 157, 131, 22}, "TR"},
    {"sepBackUps", {808, 548, 365, 20}, "RB"},
    {"btnPrintReport", {1042, 91, 131, 22}, "TR"},
    {"gbxReportTime", {820, 59, 210, 161}, "TR"},
    {"rgDays", {840, 79, 83, 135}, "TR"},
    {"lblActivity", {394, 391, 125, 30}, "TR"},
    {"lblInstructions", {808, 485, 374, 68}, "RB"},
    {"sepBackUps1", {809, 469, 365, 20}, "RB"},
    {"cmbMeasureType", {527, 355, 164, 22}, "TR"},
    {"cmbActivity", {527, 395, 164, 22}, "TR"},
    {"cmbIntensity", {527, 439, 164, 22}, "TR"},
    {"lblRequired", {703, 317, 63, 20}, "TR"},
    {"lblRequired1", {703, 355, 63, 20}, "TR"},
    {"lblRequired2", {703, 391, 63, 20}, "TR"},
    {"lblMeasureType1", {823, 328, 125, 30}, "TR"},
    {"cmbMeasureTypeFilter", {956, 332, 164, 22}, "TR"},
    {"lblActivity1", {823, 366, 125, 30}, "TR"},
    {"cmbActivityFilter", {956, 370, 164, 22}, "TR"},
    {"btnReportToPDFFilter", {940, 416, 111, 22}, "TR"},
    {"sepBackUps2", {808, 264, 365, 20}, "RB"},
    {"btnPrintReportFilter", {816, 416, 111, 22}, "TR"},
    {"btnExportToExcelFilter", {1063, 416, 111, 22}, "TR"},
    {"Label1", {808, 296, 366, 20}, "LT"},
    {"btnLicense", {1111, 565, 63, 30}, "RB"},
};

// Where a control should stand once the content area has grown by (dx, dy).
QRect grown(const Designed& control, int dx, int dy) {
    // Worked example at 1500 × 800: dx is 306 and dy is 188. btnLicense ("RB") moves from (1111,
    // 565) to (1417, 753). SearchResults ("LTRB") widens from 373 to 679 and grows from 567 to 755
    // in height.
    const QString locks = QString::fromLatin1(control.locks);
    QRect r = control.rect;
    // Only a control locked both left and right stretches; one locked right alone moves, and any
    // other stays put.
    if (locks.contains('L') && locks.contains('R')) r.setWidth(r.width() + dx);
    else if (locks.contains('R')) r.translate(dx, 0);
    // Same rule vertically: cnvLine ("TRB") grows from 592 to 780 in height, while its R lock
    // alone moves it from 793 to 1099.
    if (locks.contains('T') && locks.contains('B')) r.setHeight(r.height() + dy);
    else if (locks.contains('B')) r.translate(0, dy);
    return r;
}

TEST_F(MainWindowLayoutTest, ControlsStandWhereTheLayoutPutsThemBeforeAndAfterAResize) {
    Window1* window = open();
    EXPECT_EQ(window->windowTitle(), "Vantrel - By: Tessaly Software");
    // The minimum, larger than the design size, wins; the controls follow their locks from the design size.
    EXPECT_EQ(content(window)->size(), QSize(1254, 646));
    for (const QSize& size : {QSize(1254, 646), QSize(1500, 800)}) {
        // The frame around the content is kept by adding the content's size difference to the
        // window's size.
        window->resize(window->size() + size - content(window)->size());
        // The resize takes effect through events, so the test waits for it.
        ASSERT_TRUE(waitUntil([&] { return content(window)->size() == size; })) << size.width();
        for (const Designed& control : kControls)
            EXPECT_EQ(contentRect(window, control.name), grown(control, size.width() - 1194, size.height() - 612))
                << control.name << " at " << size.width() << "x" << size.height();
    }
    // Spot checks in plain numbers at 1500 × 800: the list stretches, the right half moves, Label1 stays.
    EXPECT_EQ(contentRect(window, "SearchResults"), QRect(9, 34, 679, 755));
    EXPECT_EQ(contentRect(window, "btnLicense"), QRect(1417, 753, 63, 30));
    EXPECT_EQ(contentRect(window, "cnvLine"), QRect(1099, 10, 3, 780));
    EXPECT_EQ(contentRect(window, "Label1"), QRect(808, 296, 366, 20));
}

TEST_F(MainWindowLayoutTest, ControlsInsideOtherControlsAndTheMinimumSize) {
    Window1* window = open();
    // Nested controls are still compared in content coordinates, because contentRect maps them
    // through their parents.
    EXPECT_EQ(find(window, "imgFitnessIcon")->parentWidget(), window->dtpDate());
    EXPECT_EQ(find(window, "CanvasWorking")->parentWidget(), window->dtpDate());
    EXPECT_EQ(find(window, "rgDays")->parentWidget(), window->gbxReportTime());
    // A size below the minimum is clamped back to the minimum content area.
    window->resize(800, 400);
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(content(window)->size(), QSize(1254, 646));
}

TEST_F(MainWindowLayoutTest, TextsColoursAndFonts) {
    Window1* window = open();
    struct Text {
        const char* name;
        const char* text;
        int size;
        QColor color;
    };
    const QColor black(0, 0, 0), red(255, 0, 0);
    const Text labels[] = {
        {"lblName", "Name:", 12, black},
        {"lblDateTime", "Date and Time of activity", 12, black},
        {"lblRequired3", "Required", 12, red},
        {"lblAmount", "Amount:", 12, black},
        {"lblMeasureType", "Measurement Type:", 12, black},
        {"lblIntensity", "Intensity:", 12, black},
        {"lblComments", "Comments", 12, black},
        {"lblReporting", "Reporting", 28, black},
        {"lblActivity", "Activity:", 12, black},
        {"lblInstructions",
         "After editing or adding a new entry. If you want it to show in the list, you will need to press the "
         "refresh button.",
         16, black},
        {"lblRequired", "Required", 12, red},
        {"lblRequired1", "Required", 12, red},
        {"lblRequired2", "Required", 12, red},
        {"lblMeasureType1", "Measurement Type:", 12, black},
        {"lblActivity1", "Activity:", 12, black},
        {"Label1", "Or By Date And Filter By:", 18, black},
    };
    for (const Text& expected : labels) {
        auto* label = find<QLabel>(window, expected.name);
        ASSERT_NE(label, nullptr) << expected.name;
        EXPECT_EQ(label->text(), expected.text) << expected.name;
        // Font sizes are checked in pixels, not points.
        EXPECT_EQ(label->font().pixelSize(), expected.size) << expected.name;
        EXPECT_TRUE(label->font().bold()) << expected.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), expected.color) << expected.name;
    }
    EXPECT_TRUE(find<QLabel>(window, "lblReporting")->font().underline());
    EXPECT_TRUE(find<QLabel>(window, "lblInstructions")->wordWrap());

    const std::pair<const char*, const char*> captions[] = {
        {"btnRefresh", "Refresh The List"},   {"btnAbout", "About"},
        {"btnLicense", "License"},            {"btnBackupData", "Backup Data"},
        {"btnRestoreDataInstructions", "Restore Data"}, {"btnPrintReport", "Print Report"},
        {"btnReportToPDF", "Report To PDF"},  {"btnExportToExcel", "Export To Excel"},
        {"btnPrintReportFilter", "Print Report"}, {"btnReportToPDFFilter", "Report To PDF"},
        {"btnExportToExcelFilter", "Export To Excel"},
    };
    for (const auto& [name, caption] : captions) {
        auto* button = find<QAbstractButton>(window, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), caption) << name;
        EXPECT_TRUE(button->font().bold()) << name;
        EXPECT_EQ(button->font().pixelSize(), 12) << name;
    }
    // The button colour is the palette's Button role, set on each button.
    EXPECT_EQ(find<QPushButton>(window, "btnRefresh")->palette().color(QPalette::Button), QColor(0xAF, 0xAF, 0xFF));
    EXPECT_EQ(window->btnAbout()->palette().color(QPalette::Button), QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(window->txtName()->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(window->SearchResults()->font().pixelSize(), 12);
    EXPECT_EQ(window->SearchTracking()->toolTip(),
              "With this search field, you can search on Date Time, Amount, or Measurement Type.");
    EXPECT_EQ(window->EditingButton1()->toolTip(), "This is for managing the tracking records.");
    EXPECT_TRUE(window->SearchResults()->toolTip().startsWith("Tracking List and search list."));
}

TEST_F(MainWindowLayoutTest, ValueListsStartOnTheirFirstEntry) {
    // No readings are added: the value lists come from the window, not from the data file.
    Window1* window = open({});
    auto items = [](QComboBox* box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
        return list;
    };
    const QStringList measureTypes = items(window->cmbMeasureType());
    ASSERT_EQ(measureTypes.size(), 18);
    EXPECT_EQ(measureTypes.first(), "Calories Burned");
    EXPECT_EQ(measureTypes[11], "Power Output (Watts)");
    EXPECT_EQ(measureTypes.last(), "Stroke Count");
    const QStringList activities = items(window->cmbActivity());
    ASSERT_EQ(activities.size(), 46);
    EXPECT_EQ(activities.first(), "Aerobics");
    EXPECT_EQ(activities[11], "Football (Soccer)");
    EXPECT_EQ(activities.last(), "Zumba");
    QStringList sorted = activities;
    sorted.sort();
    // The activities are already in sorted order (QStringList::sort compares case-sensitively by
    // default).
    EXPECT_EQ(activities, sorted);
    EXPECT_EQ(items(window->cmbIntensity()), QStringList({"Low", "Moderate", "High", "Very High"}));
    // The filter boxes hold the same entries as the entry boxes and start on the first one.
    EXPECT_EQ(items(window->cmbMeasureTypeFilter()), measureTypes);
    EXPECT_EQ(items(window->cmbActivityFilter()), activities);
    EXPECT_EQ(window->cmbMeasureTypeFilter()->currentText(), "Calories Burned");
    EXPECT_EQ(window->cmbActivityFilter()->currentText(), "Aerobics");

    auto* periods = find<RadioButtonGroup>(window, "rgDays");
    QStringList captions;
    for (int i = 0; i < periods->Count(); ++i) captions << periods->ItemAt(i)->text();
    EXPECT_EQ(captions, QStringList({"30 Days", "60 Days", "90 Days", "1 Year", "2 Years", "All"}));
    // Index 0 is "30 Days", the default period.
    EXPECT_EQ(periods->SelectedIndex(), 0);
}

TEST_F(MainWindowLayoutTest, OpeningHidesThePeriodPrintButtonAndThePictureAndBindsTheForm) {
    Window1* window = open();
    EXPECT_FALSE(window->btnPrintReport()->isVisible());
    EXPECT_FALSE(find(window, "imgFitnessIcon")->isVisible());
    // The busy overlay is hidden until an export or report runs.
    EXPECT_FALSE(window->CanvasWorking()->isVisible());
    for (const char* name : {"btnReportToPDF", "btnExportToExcel", "btnPrintReportFilter", "btnReportToPDFFilter",
                             "btnExportToExcelFilter", "btnBackupData", "btnRestoreDataInstructions", "btnAbout",
                             "btnLicense", "numAmount"})
        EXPECT_TRUE(find(window, name)->isVisible()) << name;

    FormBind::TableConnection* connection = window->TrackingConnection();
    EXPECT_EQ(connection->Table, "Tracking");
    EXPECT_FALSE(connection->CreateNewRow);
    EXPECT_EQ(connection->ConfirmMessage, "You have unsaved changes.");
    EXPECT_EQ(connection->DeleteConfirmContinue, "Delete");
    EXPECT_EQ(connection->EditButtonDoneCaption, "Done");
    QStringList bound;
    // Each binding becomes "control=column" and the list is sorted, so the comparison does not
    // depend on binding order.
    for (const auto& entry : connection->BoundEntryControls()) bound << entry.control->objectName() + "=" + entry.Column;
    bound.sort();
    EXPECT_EQ(bound, QStringList({"cmbActivity=activity", "cmbIntensity=intensity", "cmbMeasureType=measuretype",
                                  "dtpDate=datetime", "numAmount=amount", "txtComments=comment"}));
    EXPECT_EQ(connection->BoundQueryRowsListBox(), window->SearchResults());
    EXPECT_EQ(window->SearchTracking()->placeholderText(), "Search: DateTime, Amount, MeasureType");

    FormBind::QueryRowsListBox* list = window->SearchResults();
    EXPECT_EQ(list->ColumnCount(), 3);
    EXPECT_EQ(QStringList({list->HeaderAt(0), list->HeaderAt(1), list->HeaderAt(2)}),
              QStringList({"Date Time", "Amount", "Measurement Type"}));
    // "*,20%,*": the middle column takes a fifth, the others share the rest.
    const int width = list->viewport()->width();
    // Example: a 500-pixel viewport gives the middle column 100 and each outer column about 200;
    // the tolerance of 1 absorbs rounding.
    EXPECT_NEAR(list->columnWidth(1), width / 5, 1);
    EXPECT_NEAR(list->columnWidth(0), list->columnWidth(2), 1);

    FormBind::EditingButton* editing = window->EditingButton1();
    ASSERT_EQ(editing->SegmentCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(editing->SegmentCaption(i), QStringList({"Delete", "New", "Undo", "Edit"})[i]);
        EXPECT_FALSE(editing->SegmentIcon(i).isNull()) << i;
    }
    // Segment 2 is Undo.
    EXPECT_FALSE(editing->SegmentEnabled(2));  // Undo waits for an edit
}

TEST_F(MainWindowLayoutTest, TabStopsFollowTheirIndexes) {
    Window1* window = open();
    // New enables the entry controls, so they join the tab chain.
    press(window, "New");  // every entry control takes part
    window->activateWindow();
    window->SearchTracking()->setFocus();
    // The control that holds the focus, also when one of its parts has it.
    auto focusedControl = [&] {
        QWidget* widget = window->focusWidget();
        while (widget && widget->parentWidget() != content(window)) widget = widget->parentWidget();
        return widget ? widget->objectName() : QString();
    };
    // The date picker steps through its own fields with the tab key before it passes the focus on.
    QStringList chain{focusedControl()};
    // Up to 30 tabs are sent, stopping once 9 distinct controls are recorded, because the date
    // picker absorbs several tabs.
    for (int i = 0; i < 30 && chain.size() < 9; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(window->focusWidget(), &tab);
        // A control is recorded only when the focus moves to a different one, so repeated tabs
        // inside the picker count once.
        if (focusedControl() != chain.last()) chain << focusedControl();
    }
    // The chain wraps back to the search field, and txtName, numAmount and the list are not in it.
    EXPECT_EQ(chain, QStringList({"SearchTracking", "dtpDate", "txtComments", "cmbMeasureType", "cmbActivity",
                                  "cmbIntensity", "cmbMeasureTypeFilter", "cmbActivityFilter", "SearchTracking"}));
    // Not tab stops, but they take the focus when clicked.
    for (const char* name : {"txtName", "numAmount", "SearchResults"}) {
        // The policies are flags, so tab and click focus are tested separately.
        EXPECT_FALSE(find(window, name)->focusPolicy() & Qt::TabFocus) << name;
        EXPECT_TRUE(find(window, name)->focusPolicy() & Qt::ClickFocus) << name;
    }
}

}  // namespace
