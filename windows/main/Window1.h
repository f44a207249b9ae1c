#pragma once

#include "platform/ui/EdgeLocks.h"
#include "reports/ReportQuery.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <vector>

class Canvas;
class CustomButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class RadioButtonGroup;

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

    // The controls, found by name. A missing control or one of another class is a NilObjectException.
    FormBind::QueryRowsListBox* SearchResults() const;
    FormBind::EditingButton* EditingButton1() const;
    FormBind::SearchField* SearchTracking() const;
    QLabel* lblName() const;
    QLineEdit* txtName() const;
    QPushButton* btnAbout() const;
    FormBind::DateTimePicker* dtpDate() const;
    Canvas* CanvasWorking() const;
    QLabel* lblDateTime() const;
    QLabel* lblRequired3() const;
    QLabel* lblAmount() const;
    FormBind::NumberField* numAmount() const;
    QLabel* lblMeasureType() const;
    QLabel* lblIntensity() const;
    QLabel* lblComments() const;
    FormBind::TextArea* txtComments() const;
    QPushButton* btnBackupData() const;
    QPushButton* btnRestoreDataInstructions() const;
    CustomButton* btnReportToPDF() const;
    CustomButton* btnExportToExcel() const;
    QFrame* sepBackUps() const;
    CustomButton* btnPrintReport() const;
    Canvas* gbxReportTime() const;
    FormBind::TableConnection* TrackingConnection() const;
    QLabel* lblActivity() const;
    QLabel* lblInstructions() const;
    QFrame* sepBackUps1() const;
    FormBind::ComboBox* cmbMeasureType() const;
    FormBind::ComboBox* cmbActivity() const;
    FormBind::ComboBox* cmbIntensity() const;
    QLabel* lblRequired() const;
    QLabel* lblRequired1() const;
    QLabel* lblRequired2() const;
    QLabel* lblMeasureType1() const;
    QComboBox* cmbMeasureTypeFilter() const;
    QLabel* lblActivity1() const;
    QComboBox* cmbActivityFilter() const;
    CustomButton* btnReportToPDFFilter() const;
    QFrame* sepBackUps2() const;
    CustomButton* btnPrintReportFilter() const;
    CustomButton* btnExportToExcelFilter() const;
    QLabel* Label1() const;
    QPushButton* btnLicense() const;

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

    void Event_Opening();
    void Event_Closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Window1();

    // Private controls.
    QPushButton* btnRefresh() const;
    QLabel* imgFitnessIcon() const;
    QLabel* lblReporting() const;
    Canvas* cnvLine() const;
    RadioButtonGroup* rgDays() const;
    template <typename Control>
    Control* control(const char* name) const;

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
    void btnExportToExcel_Pressed();
    void btnExportToExcelFilter_Pressed();
    // The readings of the period, filtered or not, into a workbook the user chooses.
    void exportToExcel(bool filtered);
    void TrackingConnection_ControlsStateChanged(bool editable);
    bool SearchResults_PaintCellBackground(QPainter& g, QSize size, int row, int column);
    bool SearchResults_PaintHeaderContent(QPainter& g, QSize size, int column);
    void CanvasWorking_Paint(QPainter& g, QSize size);
    void cnvLine_Paint(QPainter& g, QSize size);
    void gbxReportTime_Paint(QPainter& g, QSize size);

    // A reading is being created or edited exactly while its measurement type can be chosen.
    bool editingOrCreating() const;
    // Runs a user action; a failure it does not handle itself is shown, never passed to the event loop.
    void atActionBoundary(void (Window1::*handler)());

    static QPointer<Window1> instance_;

    QWidget* content_ = nullptr;
    EdgeLocks* locks_ = nullptr;
    struct TabEntry {
        QWidget* control;
        int order;       // the control's tab index, or its parent control's
        int innerOrder;  // its own tab index inside a parent control, else -1
        bool stop;
    };
    std::vector<TabEntry> tabEntries_;
};
