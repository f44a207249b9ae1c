// The window's 48 controls, created in their order (later ones lie above
// earlier ones), each with its place, look and handlers.
#include "windows/main/Window1.h"

#include "app/Pictures.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CellBackgroundDelegate.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/ui/PaintedHeaderView.h"
#include "platform/ui/RadioButtonGroup.h"
#include "windows/ControlLook.h"
#include "windows/main/TrackingValueLists.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

// Short names for the edge locks, so each place() call can state its locks compactly, as L | T | R
// for the search field.
constexpr auto L = EdgeLocks::Left;
constexpr auto T = EdgeLocks::Top;
constexpr auto R = EdgeLocks::Right;
constexpr auto B = EdgeLocks::Bottom;
// Colors shared by the controls: black text, red for the Required labels, white field backgrounds,
// and light green for the About and License buttons.
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kGreen(0x80, 0xFF, 0x80);
// The one table name used by the list, the search field, the editing button, the table connection
// and every bound control; they must all name the same table.
const QString kTable = QStringLiteral("Tracking");

// A null picture gives an empty icon, so a missing image leaves a segment without an icon instead
// of dereferencing nothing.
QIcon iconOf(const Picture& picture) { return picture ? QIcon(QPixmap::fromImage(*picture)) : QIcon(); }

// Binds an entry control to a column of Tracking; no control has a display name of its own.
void bindToTracking(FormBind::BoundEntryControl& control, const char* column, bool mandatory, int tabIndex) {
    // Mandatory is true for DateTime, Amount, MeasureType and Activity and false for Comment and
    // Intensity. The red Required labels stand beside exactly the four mandatory controls.
    control.Table = kTable;
    control.Column = QLatin1String(column);
    control.Mandatory = mandatory;
    control.TabIndex = tabIndex;
}

// Sets the Base and Text palette roles. Only txtName, numAmount and txtComments receive this; the
// combo boxes and the date picker keep their own colors.
void blackOnWhite(QWidget* control) {
    ControlLook::setColor(control, QPalette::Base, kWhite);
    ControlLook::setColor(control, QPalette::Text, kBlack);
}

}  // namespace

// Builds the controls in stacking order, so the list, made first, lies lowest and each later
// control lies above the earlier ones.
void Window1::CreateControls() {
    using namespace TrackingValueLists;
    createList();
    createEditingButton();

    // Searches the same three columns the list shows. ShowAllRowsByDefault lets an empty search
    // fill the list with every row, which btnRefresh_Pressed relies on when it clears the text or
    // searches an empty one.
    auto* search = SearchTracking_ = new FormBind::SearchField(content_);
    search->Table = kTable;
    search->Columns = QStringLiteral("DateTime,Amount,MeasureType");
    search->ShowAllRowsByDefault = true;
    search->setToolTip(QStringLiteral("With this search field, you can search on Date Time, Amount, or Measurement Type."));
    // The third value in each place() argument equals the TabIndex given to bindToTracking
    // wherever a control has one, as 7 for the date picker or 34 for cmbMeasureType.
    place(search, "SearchTracking", {{9, 7, 373, 22}, L | T | R, 2, true});

    auto* refresh = btnRefresh_ = addBevelButton("btnRefresh", {{527, 49, 125, 30}, T | R, 3, false}, QStringLiteral("Refresh The List"),
                                   QColor(0xAF, 0xAF, 0xFF), false);
    connect(refresh, &QPushButton::clicked, this, ui::guarded(this, &Window1::btnRefresh_Pressed));

    lblName_ = addLabel("lblName", {{798, 232, 45, 20}, T | R, 4, false}, QStringLiteral("Name:"), 12, 3, kBlack);

    auto* name = txtName_ = new QLineEdit(content_);
    blackOnWhite(name);
    name->setFont(ControlLook::systemFont(12, false));
    place(name, "txtName", {{855, 232, 327, 22}, T | R, 5, false});
    // textChanged fires on each change of the text, so App::instance().myName follows the field
    // while it is typed, not only when editing ends.
    connect(name, &QLineEdit::textChanged, this, ui::guarded(this, &Window1::txtName_TextChanged));

    btnAbout_ = addBevelButton("btnAbout", {{1034, 565, 63, 30}, R | B, 6, false}, QStringLiteral("About"), kGreen, true);
    connect(btnAbout_, &QPushButton::clicked, this, ui::guarded(this, &Window1::btnAbout_Pressed));

    createDatePicker();

    // The picture and the working overlay are children of the date picker, so createDatePicker
    // must run first. Before it, dtpDate() throws NilObjectException because no control of that
    // name exists yet.
    auto* picture = imgFitnessIcon_ = new QLabel(dtpDate());
    // The 150 by 150 scale keeps the aspect ratio and matches the placed size. If the picture is
    // missing, the label stays empty.
    if (const Picture fitness = Pictures::fitness200())
        picture->setPixmap(QPixmap::fromImage(fitness->scaled(150, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    picture->setAlignment(Qt::AlignCenter);
    place(picture, "imgFitnessIcon", {{510, 148, 150, 150}, T | R, 1, false});

    // Starts hidden because Busy() only flips visibility: the first call shows the overlay and the
    // next hides it. Each call that shows it must therefore be paired with exactly one that hides
    // it.
    auto* working = CanvasWorking_ = new Canvas(dtpDate());
    working->setVisible(false);
    // Forwards painting to CanvasWorking_Paint with the canvas's current size.
    working->Paint = [this](QPainter& g, QSize size) { CanvasWorking_Paint(g, size); };
    place(working, "CanvasWorking", {{454, 195, 276, 61}, T | R, 0, true});

    lblDateTime_ = addLabel("lblDateTime", {{418, 91, 156, 20}, T | R, 8, false}, QStringLiteral("Date and Time of activity"), 12, 1,
             kBlack);
    // Its rectangle lies beside the date label, not inside it, so it stands in the content area
    // where it can be seen.
    lblRequired3_ = addLabel("lblRequired3", {{589, 91, 63, 20}, T | R, 0, true}, QStringLiteral("Required"), 12, 0, kRed);
    lblAmount_ = addLabel("lblAmount", {{394, 317, 124, 22}, T | R, 9, false}, QStringLiteral("Amount:"), 12, 3, kBlack);
    createNumberField();
    lblMeasureType_ = addLabel("lblMeasureType", {{394, 351, 125, 30}, T | R, 11, false}, QStringLiteral("Measurement Type:"), 12, 3,
             kBlack);
    lblIntensity_ = addLabel("lblIntensity", {{397, 433, 125, 30}, T | R, 13, false}, QStringLiteral("Intensity:"), 12, 3, kBlack);
    lblComments_ = addLabel("lblComments", {{397, 475, 125, 20}, T | R, 15, false}, QStringLiteral("Comments"), 12, 1, kBlack);
    createCommentArea();

    QLabel* reporting = lblReporting_ =
        addLabel("lblReporting", {{798, 7, 436, 40}, T | R, 17, false}, QStringLiteral("Reporting"), 28, 2, kBlack);
    // font() returns a copy, so the underline is added to a copy that keeps the size-28 font
    // addLabel set, and that copy is applied back.
    QFont underlined = reporting->font();
    underlined.setUnderline(true);
    reporting->setFont(underlined);

    // A three-pixel-wide canvas, locked to top, right and bottom and painted by cnvLine_Paint. It
    // runs the window's height between the entry side and the reporting side.
    auto* line = cnvLine_ = new Canvas(content_);
    line->Paint = [this](QPainter& g, QSize size) { cnvLine_Paint(g, size); };
    place(line, "cnvLine", {{793, 10, 3, 592}, T | R | B, 18, true});

    // btnBackupData_Pressed disables this button while a copy runs; its completion handler enables
    // it again.
    auto* backup = btnBackupData_ = addPushButton("btnBackupData", {{812, 565, 99, 30}, R | B, 19, false}, QStringLiteral("Backup Data"));
    connect(backup, &QPushButton::clicked, this, ui::guarded(this, &Window1::btnBackupData_Pressed));
    btnRestoreDataInstructions_ = addPushButton("btnRestoreDataInstructions", {{923, 565, 99, 30}, R | B, 20, false}, QStringLiteral("Restore Data"));
    connect(btnRestoreDataInstructions_, &QPushButton::clicked, this,
            ui::guarded(this, &Window1::btnRestoreDataInstructions_Pressed));
    // The print and PDF buttons are not connected where they are made; connectReportButtons runs
    // only after all six report buttons exist.
    btnReportToPDF_ = addCustomButton("btnReportToPDF", {{1043, 123, 131, 22}, T | R, 23, false}, QStringLiteral("Report To PDF"));
    btnExportToExcel_ = addCustomButton("btnExportToExcel", {{1042, 157, 131, 22}, T | R, 24, false}, QStringLiteral("Export To Excel"));
    sepBackUps_ = addSeparator("sepBackUps", {{808, 548, 365, 20}, R | B, 25, true});
    btnPrintReport_ = addCustomButton("btnPrintReport", {{1042, 91, 131, 22}, T | R, 26, false}, QStringLiteral("Print Report"));

    auto* periodBox = gbxReportTime_ = new Canvas(content_);
    periodBox->Paint = [this](QPainter& g, QSize size) { gbxReportTime_Paint(g, size); };
    place(periodBox, "gbxReportTime", {{820, 59, 210, 161}, T | R, 29, true});

    // The radio group is a child of the gbxReportTime canvas, so it is drawn inside that frame.
    // Index 0 is selected so that a report period is chosen from the start.
    auto* periods = rgDays_ = new RadioButtonGroup(periodBox);
    periods->setItems(ReportPeriods());
    periods->setSelectedIndex(0);
    periods->setFont(ControlLook::systemFont(12, true));
    place(periods, "rgDays", {{840, 79, 83, 135}, T | R, 0, false});

    // The connection knows its window as its parent; the window's design values differ from
    // the class's defaults only in the table.
    auto* connection = TrackingConnection_ = new FormBind::TableConnection(this);
    // The name is set by hand because the connection never goes through place(). Without it, the
    // TrackingConnection() accessor would throw.
    connection->setObjectName(QStringLiteral("TrackingConnection"));
    connection->Table = kTable;
    connection->CreateNewRow = false;
    // These two handlers are connected directly, not through ui::guarded like the button handlers.
    // DatabaseWaitChanged calls Busy(), so each change of the wait state toggles the working
    // overlay.
    connect(connection, &FormBind::TableConnection::ControlsStateChanged, this,
            &Window1::TrackingConnection_ControlsStateChanged);
    connect(connection, &FormBind::TableConnection::DatabaseWaitChanged, this,
            &Window1::TrackingConnection_DatabaseWaitChanged);

    lblActivity_ = addLabel("lblActivity", {{394, 391, 125, 30}, T | R, 30, false}, QStringLiteral("Activity:"), 12, 3, kBlack);
    lblInstructions_ = addLabel("lblInstructions", {{808, 485, 374, 68}, R | B, 32, true},
             QStringLiteral("After editing or adding a new entry. If you want it to show in the list, you will need "
                            "to press the refresh button."),
             16, 0, kBlack, true);
    sepBackUps1_ = addSeparator("sepBackUps1", {{809, 469, 365, 20}, R | B, 33, true});

    // Each entry combo box is bound to its column, filled from the shared value lists, and placed
    // with the same tab index it was bound with.
    auto* measureType = cmbMeasureType_ = new FormBind::ComboBox(content_);
    bindToTracking(*measureType, "MeasureType", true, 34);
    setUpChoices(measureType, MeasurementTypes());
    place(measureType, "cmbMeasureType", {{527, 355, 164, 22}, T | R, 34, true});
    auto* activity = cmbActivity_ = new FormBind::ComboBox(content_);
    bindToTracking(*activity, "Activity", true, 35);
    setUpChoices(activity, Activities());
    place(activity, "cmbActivity", {{527, 395, 164, 22}, T | R, 35, true});
    auto* intensity = cmbIntensity_ = new FormBind::ComboBox(content_);
    // Intensity is the one optional combo box, so no Required label is made beside it.
    bindToTracking(*intensity, "Intensity", false, 36);
    setUpChoices(intensity, Intensities());
    place(intensity, "cmbIntensity", {{527, 439, 164, 22}, T | R, 36, true});

    lblRequired_ = addLabel("lblRequired", {{703, 317, 63, 20}, T | R, 37, true}, QStringLiteral("Required"), 12, 0, kRed);
    lblRequired1_ = addLabel("lblRequired1", {{703, 355, 63, 20}, T | R, 38, true}, QStringLiteral("Required"), 12, 0, kRed);
    lblRequired2_ = addLabel("lblRequired2", {{703, 391, 63, 20}, T | R, 39, true}, QStringLiteral("Required"), 12, 0, kRed);
    lblMeasureType1_ = addLabel("lblMeasureType1", {{823, 328, 125, 30}, T | R, 40, false}, QStringLiteral("Measurement Type:"), 12, 3,
             kBlack);
    // The filter combo boxes are unbound and are filled from the same MeasurementTypes and
    // Activities lists as the entry combo boxes.
    cmbMeasureTypeFilter_ = addFilterComboBox("cmbMeasureTypeFilter", {{956, 332, 164, 22}, T | R, 41, true}, MeasurementTypes());
    lblActivity1_ = addLabel("lblActivity1", {{823, 366, 125, 30}, T | R, 42, false}, QStringLiteral("Activity:"), 12, 3, kBlack);
    cmbActivityFilter_ = addFilterComboBox("cmbActivityFilter", {{956, 370, 164, 22}, T | R, 43, true}, Activities());
    btnReportToPDFFilter_ = addCustomButton("btnReportToPDFFilter", {{940, 416, 111, 22}, T | R, 44, false}, QStringLiteral("Report To PDF"));
    sepBackUps2_ = addSeparator("sepBackUps2", {{808, 264, 365, 20}, R | B, 45, true});
    btnPrintReportFilter_ = addCustomButton("btnPrintReportFilter", {{816, 416, 111, 22}, T | R, 46, false}, QStringLiteral("Print Report"));
    btnExportToExcelFilter_ = addCustomButton("btnExportToExcelFilter", {{1063, 416, 111, 22}, T | R, 47, false},
                    QStringLiteral("Export To Excel"));
    connectReportButtons();
    // Only the two Excel buttons get their handlers here, after connectReportButtons.
    connect(btnExportToExcel_, &CustomButton::clicked, this, ui::guarded(this, &Window1::btnExportToExcel_Pressed));
    connect(btnExportToExcelFilter_, &CustomButton::clicked, this,
            ui::guarded(this, &Window1::btnExportToExcelFilter_Pressed));
    Label1_ = addLabel("Label1", {{808, 296, 366, 20}, L | T, 48, true}, QStringLiteral("Or By Date And Filter By:"), 18, 2,
             kBlack);
    btnLicense_ = addBevelButton("btnLicense", {{1111, 565, 63, 30}, R | B, 49, false}, QStringLiteral("License"), kGreen, true);
    connect(btnLicense_, &QPushButton::clicked, this, ui::guarded(this, &Window1::btnLicense_Pressed));

    // Must stay last: the tab order is set over controls that all exist only at this point.
    applyTabOrder();
}

void Window1::createList() {
    auto* list = SearchResults_ = new FormBind::QueryRowsListBox(content_);
    list->Table = kTable;
    list->Columns = QStringLiteral("DateTime,Amount,MeasureType");
    list->Concatenater = QString();
    // The column count is set before the headers, so the three headers split from the
    // tab-separated text land on columns 0, 1 and 2.
    list->setColumnCount(3);
    // Splitting on the tab gives "Date Time", "Amount" and "Measurement Type", one for each name
    // in Columns, in the same order.
    const QStringList headers = QStringLiteral("Date Time\tAmount\tMeasurement Type").split(QLatin1Char('\t'));
    for (int column = 0; column < headers.size(); ++column) list->setHeaderAt(column, headers[column]);
    list->setFont(ControlLook::systemFont(12, false));
    list->setShowGrid(true);
    list->setToolTip(QStringLiteral("Tracking List and search list. You can sort this list by clicking on a header.  By "
                                    "using the search, you can both search and sort at the same time."));

    // The custom header view paints its sections through SearchResults_PaintHeaderContent and
    // replaces the list's own header, with section highlighting turned off.
    auto* header = new PaintedHeaderView(list);
    header->setHighlightSections(false);
    header->PaintHeaderContent = [this](QPainter& g, QSize size, int column) {
        return SearchResults_PaintHeaderContent(g, size, column);
    };
    list->replaceHeader(header);
    // The width spec has one entry per column; its middle entry, 20%, belongs to the Amount
    // column.
    new ColumnWidths(list, QStringLiteral("*,20%,*"));

    // Every cell's background is painted by SearchResults_PaintCellBackground, which receives the
    // row and column of the cell.
    auto* cells = new CellBackgroundDelegate(list);
    cells->PaintCellBackground = [this](QPainter& g, QSize size, int row, int column) {
        return SearchResults_PaintCellBackground(g, size, row, column);
    };
    list->setItemDelegate(cells);
    // Locked to all four edges, the list is the only control that grows with the window in both
    // directions.
    place(list, "SearchResults", {{9, 34, 373, 567}, L | T | R | B, 0, false});
}

void Window1::createEditingButton() {
    auto* button = EditingButton1_ = new FormBind::EditingButton(content_);
    button->Table = kTable;
    // All four row actions are enabled, one for each segment added below.
    button->DeleteRow = button->NewRow = button->UndoRowChanges = button->EditRow = true;
    button->setToolTip(QStringLiteral("This is for managing the tracking records."));
    place(button, "EditingButton1", {{418, 7, 348, 30}, T | R, 1, false});
    // The segments share the button's width; the table connection looks for them in this order.
    button->setSelectionStyle(SegmentedButton::SelectOne);
    button->AddSegment(QStringLiteral("Delete"), iconOf(Pictures::minusicon()));
    button->AddSegment(QStringLiteral("New"), iconOf(Pictures::plusicon()));
    button->AddSegment(QStringLiteral("Undo"), iconOf(Pictures::backicon()));
    button->AddSegment(QStringLiteral("Edit"), iconOf(Pictures::editicon()));
}

void Window1::createDatePicker() {
    // Tab index 7 puts the date first among the bound entry controls, ahead of the amount at 10.
    auto* picker = dtpDate_ = new FormBind::DateTimePicker(content_);
    bindToTracking(*picker, "DateTime", true, 7);
    place(picker, "dtpDate", {{418, 114, 348, 191}, T | R, 7, true});
}

void Window1::createNumberField() {
    auto* amount = numAmount_ = new FormBind::NumberField(content_);
    blackOnWhite(amount);
    bindToTracking(*amount, "Amount", true, 10);
    amount->Type = FormBind::NumberField::Standard;
    // The amount starts as "0" and disabled, like the comment area.
    // TrackingConnection_ControlsStateChanged only makes it visible and leaves its enabled state
    // alone.
    amount->setText(QStringLiteral("0"));
    amount->setFont(ControlLook::systemFont(12, false));
    amount->setEnabled(false);
    place(amount, "numAmount", {{527, 317, 164, 22}, T | R, 10, false});
}

void Window1::createCommentArea() {
    auto* comments = txtComments_ = new FormBind::TextArea(content_);
    blackOnWhite(comments);
    bindToTracking(*comments, "Comment", false, 16);
    comments->setFont(ControlLook::systemFont(0, false));
    comments->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    comments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves focus to the next control instead of inserting a tab into the comment, so the
    // comment area does not trap the keyboard.
    comments->setTabChangesFocus(true);
    comments->setEnabled(false);
    place(comments, "txtComments", {{397, 501, 384, 100}, T | R, 16, true});
}
