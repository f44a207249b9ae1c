#pragma once

#include "platform/ui/EdgeLocks.h"
#include "reports/ReportQuery.h"
#include "windows/main/BackgroundWork.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class Canvas;
class CustomButton;
class DataBackup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class RadioButtonGroup;
struct ReportPress;
struct ReportRequest;

namespace FormBind {
class ComboBox;
class DateTimePicker;
class EditingButton;
class NumberField;
class QueryRowsListBox;
class SearchField;
class TableConnection;
class TextArea;
}  // namespace FormBind

// The main window: the readings list, its search and the entry form bound to
// the table Tracking on the left; reporting, the user's name and the backup on
// the right. There is one instance, reached through Window1::instance().
// Positions are given in points of the content area below the menu bar.
class Window1 : public QMainWindow {
    Q_OBJECT
public:
    // The one main window, created, opened and shown on first use.
    static Window1* instance();

    // The look of the hand-drawn group box around the report periods.
    QColor gbxColor = QColor(0xE9, 0xE9, 0xE9);
    QColor gbxTextColor = Qt::black;
    QColor gbxBorderColor = Qt::black;
    QString gbxFont = QStringLiteral("\"System\"");  // the quotes belong to the name
    bool gbxFontBold = true;
    int gbxFontSize = 12;

    // The controls, set where they are created; their object names are the same, for tests.
    FormBind::QueryRowsListBox* SearchResults() const { return SearchResults_; }
    FormBind::EditingButton* EditingButton1() const { return EditingButton1_; }
    FormBind::SearchField* SearchTracking() const { return SearchTracking_; }
    QLabel* lblName() const { return lblName_; }
    QLineEdit* txtName() const { return txtName_; }
    QPushButton* btnAbout() const { return btnAbout_; }
    FormBind::DateTimePicker* dtpDate() const { return dtpDate_; }
    Canvas* CanvasWorking() const { return CanvasWorking_; }
    QLabel* lblDateTime() const { return lblDateTime_; }
    QLabel* lblRequired3() const { return lblRequired3_; }
    QLabel* lblAmount() const { return lblAmount_; }
    FormBind::NumberField* numAmount() const { return numAmount_; }
    QLabel* lblMeasureType() const { return lblMeasureType_; }
    QLabel* lblIntensity() const { return lblIntensity_; }
    QLabel* lblComments() const { return lblComments_; }
    FormBind::TextArea* txtComments() const { return txtComments_; }
    QPushButton* btnBackupData() const { return btnBackupData_; }
    QPushButton* btnRestoreDataInstructions() const { return btnRestoreDataInstructions_; }
    CustomButton* btnReportToPDF() const { return btnReportToPDF_; }
    CustomButton* btnExportToExcel() const { return btnExportToExcel_; }
    QFrame* sepBackUps() const { return sepBackUps_; }
    CustomButton* btnPrintReport() const { return btnPrintReport_; }
    Canvas* gbxReportTime() const { return gbxReportTime_; }
    FormBind::TableConnection* TrackingConnection() const { return TrackingConnection_; }
    QLabel* lblActivity() const { return lblActivity_; }
    QLabel* lblInstructions() const { return lblInstructions_; }
    QFrame* sepBackUps1() const { return sepBackUps1_; }
    FormBind::ComboBox* cmbMeasureType() const { return cmbMeasureType_; }
    FormBind::ComboBox* cmbActivity() const { return cmbActivity_; }
    FormBind::ComboBox* cmbIntensity() const { return cmbIntensity_; }
    QLabel* lblRequired() const { return lblRequired_; }
    QLabel* lblRequired1() const { return lblRequired1_; }
    QLabel* lblRequired2() const { return lblRequired2_; }
    QLabel* lblMeasureType1() const { return lblMeasureType1_; }
    QComboBox* cmbMeasureTypeFilter() const { return cmbMeasureTypeFilter_; }
    QLabel* lblActivity1() const { return lblActivity1_; }
    QComboBox* cmbActivityFilter() const { return cmbActivityFilter_; }
    CustomButton* btnReportToPDFFilter() const { return btnReportToPDFFilter_; }
    QFrame* sepBackUps2() const { return sepBackUps2_; }
    CustomButton* btnPrintReportFilter() const { return btnPrintReportFilter_; }
    CustomButton* btnExportToExcelFilter() const { return btnExportToExcelFilter_; }
    QLabel* Label1() const { return Label1_; }
    QPushButton* btnLicense() const { return btnLicense_; }

    // Shows the busy overlay when it is hidden, hides it when it is shown.
    void Busy();

    // The period and, for the filtered commands, the activity and measurement type as typed.
    ReportSelection reportSelection(bool filtered) const;

    // A copy of one list row: the cell texts by column index.
    using ListRow = QHash<int, QString>;
    // Negative, 0 or positive as row1 sorts before, with or after row2: the texts under the
    // three keys compared in turn without regard to case. A missing key is an OutOfBoundsException.
    int CompareRows(const ListRow& row1, const ListRow& row2, int key1, int key2, int key3) const;
    // Sorts the list's rows by the three columns in turn; rows keep their keys and the
    // selected reading stays selected.
    void SortRows(FormBind::QueryRowsListBox* list, int key1, int key2, int key3);

    // Puts the name read from the settings file into the name field. Closing writes the file only
    // when the field holds another name by then: another copy of Vantrel may have stored one meanwhile.
    void showStoredName(const QString& name);

    void Event_Opening();
    void Event_Closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A control turned off or hidden while it has the keys hands them to the readings list, not to
    // the next control of the tab chain (the report's filter, whose selected text the next keys
    // would replace). The tab key moves them on as usual.
    bool focusNextPrevChild(bool next) override;

private:
    Window1();

    // Private controls.
    QPushButton* btnRefresh() const { return btnRefresh_; }
    QLabel* imgFitnessIcon() const { return imgFitnessIcon_; }
    QLabel* lblReporting() const { return lblReporting_; }
    Canvas* cnvLine() const { return cnvLine_; }
    RadioButtonGroup* rgDays() const { return rgDays_; }

    // A data file that is no readings' database: the commands that need it are turned off, and
    // the user is told which file it is, why, and what to do, unless the start told of a file
    // standing where the data folder should be.
    void openWithoutData(const QString& cause);

    // Construction: the window's own properties, then its controls in their order.
    void Layout();
    void CreateControls();

    // Where a control stands and how it takes part in the tab order.
    struct Placement {
        QRect rect;  // content-area points
        EdgeLocks::Edges locks;
        int tab;
        bool stop;
    };
    void place(QWidget* control, const char* name, const Placement& placement);
    void applyTabOrder();
    QLabel* addLabel(const char* name, const Placement& placement, const QString& text, int size, int alignment,
                     const QColor& color, bool multiLine = false);
    QPushButton* addBevelButton(const char* name, const Placement& placement, const QString& caption,
                                const QColor& background, bool allowFocus);
    QPushButton* addPushButton(const char* name, const Placement& placement, const QString& caption);
    CustomButton* addCustomButton(const char* name, const Placement& placement, const QString& caption);
    QFrame* addSeparator(const char* name, const Placement& placement);
    QComboBox* addFilterComboBox(const char* name, const Placement& placement, const QStringList& choices);
    // Design-time choices, the first one chosen; no completion while typing.
    void setUpChoices(QComboBox* box, const QStringList& choices);
    void createList();
    void createEditingButton();
    void createDatePicker();
    void createNumberField();
    void createCommentArea();

    // Handlers.
    void btnRefresh_Pressed();
    void txtName_TextChanged();
    void btnBackupData_Pressed();
    void btnAbout_Pressed();
    void btnLicense_Pressed();
    void btnRestoreDataInstructions_Pressed();
    void btnExportToExcel_Pressed();
    void btnExportToExcelFilter_Pressed();
    // The readings of the period, filtered or not, into a workbook the user chooses.
    void exportToExcel(bool filtered);
    void TrackingConnection_ControlsStateChanged(bool editable);
    // The busy overlay while a save or delete waits noticeably for the data file.
    void TrackingConnection_DatabaseWaitChanged(bool waiting);
    bool SearchResults_PaintCellBackground(QPainter& g, QSize size, int row, int column);
    bool SearchResults_PaintHeaderContent(QPainter& g, QSize size, int column);
    void CanvasWorking_Paint(QPainter& g, QSize size);
    void cnvLine_Paint(QPainter& g, QSize size);
    void gbxReportTime_Paint(QPainter& g, QSize size);
    void btnReportToPDF_Pressed();
    void btnReportToPDFFilter_Pressed();
    void btnPrintReport_Pressed();
    void btnPrintReportFilter_Pressed();

    // The frame of the PDF and print commands: the busy overlay and the editing guard, then the
    // command's own read-only connection and the query off the user-interface thread; `output`
    // goes on from there.
    using ReportOutput = void (Window1::*)(const std::shared_ptr<ReportPress>& press);
    void runReport(bool filtered, ReportOutput output);
    // After the query: the save dialog, the PDF written off the user-interface thread, the viewer.
    void savePdf(const std::shared_ptr<ReportPress>& press);
    // After the query: the printer set-up and dialog, the report printed off the user-interface thread.
    void printReport(const std::shared_ptr<ReportPress>& press);
    // What a report, print or export command hands its work: the selection, today, the user's
    // name as the command takes it, and the data file.
    ReportRequest reportRequest(bool filtered, const QString& userName) const;
    void connectReportButtons();

    // Whether a reading is being created or edited, as the table connection tells.
    bool editingOrCreating() const;
    // Whether a command's work runs: a report's, print's or export's steps, a backup, or a
    // save's or delete's database work.
    bool commandRunning() const;

    static QPointer<Window1> instance_;

    // The backup being made, while it runs (a child of the window: it ends with it).
    QPointer<DataBackup> backup_;

    // Every control, in the order of the accessors above.
    FormBind::QueryRowsListBox* SearchResults_ = nullptr;
    FormBind::EditingButton* EditingButton1_ = nullptr;
    FormBind::SearchField* SearchTracking_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QString storedName_;  // the name the field started with
    QPushButton* btnAbout_ = nullptr;
    FormBind::DateTimePicker* dtpDate_ = nullptr;
    Canvas* CanvasWorking_ = nullptr;
    QLabel* lblDateTime_ = nullptr;
    QLabel* lblRequired3_ = nullptr;
    QLabel* lblAmount_ = nullptr;
    FormBind::NumberField* numAmount_ = nullptr;
    QLabel* lblMeasureType_ = nullptr;
    QLabel* lblIntensity_ = nullptr;
    QLabel* lblComments_ = nullptr;
    FormBind::TextArea* txtComments_ = nullptr;
    QPushButton* btnBackupData_ = nullptr;
    QPushButton* btnRestoreDataInstructions_ = nullptr;
    CustomButton* btnReportToPDF_ = nullptr;
    CustomButton* btnExportToExcel_ = nullptr;
    QFrame* sepBackUps_ = nullptr;
    CustomButton* btnPrintReport_ = nullptr;
    Canvas* gbxReportTime_ = nullptr;
    FormBind::TableConnection* TrackingConnection_ = nullptr;
    QLabel* lblActivity_ = nullptr;
    QLabel* lblInstructions_ = nullptr;
    QFrame* sepBackUps1_ = nullptr;
    FormBind::ComboBox* cmbMeasureType_ = nullptr;
    FormBind::ComboBox* cmbActivity_ = nullptr;
    FormBind::ComboBox* cmbIntensity_ = nullptr;
    QLabel* lblRequired_ = nullptr;
    QLabel* lblRequired1_ = nullptr;
    QLabel* lblRequired2_ = nullptr;
    QLabel* lblMeasureType1_ = nullptr;
    QComboBox* cmbMeasureTypeFilter_ = nullptr;
    QLabel* lblActivity1_ = nullptr;
    QComboBox* cmbActivityFilter_ = nullptr;
    CustomButton* btnReportToPDFFilter_ = nullptr;
    QFrame* sepBackUps2_ = nullptr;
    CustomButton* btnPrintReportFilter_ = nullptr;
    CustomButton* btnExportToExcelFilter_ = nullptr;
    QLabel* Label1_ = nullptr;
    QPushButton* btnLicense_ = nullptr;
    QPushButton* btnRefresh_ = nullptr;
    QLabel* imgFitnessIcon_ = nullptr;
    QLabel* lblReporting_ = nullptr;
    Canvas* cnvLine_ = nullptr;
    RadioButtonGroup* rgDays_ = nullptr;
    QWidget* content_ = nullptr;
    EdgeLocks* locks_ = nullptr;
    struct TabEntry {
        QWidget* control;
        int order;       // the control's tab index, or its parent control's
        int innerOrder;  // its own tab index inside a parent control, else -1
        bool stop;
    };
    std::vector<TabEntry> tabEntries_;
    // Last, so that it goes first: a step still running is waited for while every control is there.
    BackgroundWork work_;
};
