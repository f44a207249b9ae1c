// The control accessors: each finds its control by name and checks its class.
#include "windows/main/Window1.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"
#include "platform/Exceptions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/RadioButtonGroup.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Looks up the control again on every call, with no cached pointer. The search covers all of the
// window's descendants, not only its direct children. So controls made inside other controls are
// found too: imgFitnessIcon and CanvasWorking inside the date picker, and rgDays inside
// gbxReportTime.
template <typename Control>
Control* Window1::control(const char* name) const {
    // The search is over QObject, so any object carrying the name is a candidate, widget or not.
    // qobject_cast yields null both when no object has the name and when the object found is of
    // another class, so the two cases end in the same exception.
    auto* found = qobject_cast<Control*>(findChild<QObject*>(QLatin1String(name)));
    // A null result becomes NilObjectException naming the control, so callers never get a null
    // pointer and need no check of their own. A misspelt name, or a class here that differs from
    // the one CreateControls creates, fails at the first call.
    if (!found)
        throw NilObjectException(QStringLiteral("The main window has no control %1 of its class.").arg(QLatin1String(name)));
    return found;
}

// Each string must equal the object name the control is given when CreateControls creates it. The
// template argument must be the control's class or a base of it.
FormBind::QueryRowsListBox* Window1::SearchResults() const { return control<FormBind::QueryRowsListBox>("SearchResults"); }
FormBind::EditingButton* Window1::EditingButton1() const { return control<FormBind::EditingButton>("EditingButton1"); }
FormBind::SearchField* Window1::SearchTracking() const { return control<FormBind::SearchField>("SearchTracking"); }
QPushButton* Window1::btnRefresh() const { return control<QPushButton>("btnRefresh"); }
QLabel* Window1::lblName() const { return control<QLabel>("lblName"); }
QLineEdit* Window1::txtName() const { return control<QLineEdit>("txtName"); }
QPushButton* Window1::btnAbout() const { return control<QPushButton>("btnAbout"); }
FormBind::DateTimePicker* Window1::dtpDate() const { return control<FormBind::DateTimePicker>("dtpDate"); }
QLabel* Window1::imgFitnessIcon() const { return control<QLabel>("imgFitnessIcon"); }
// CanvasWorking is the busy overlay that Busy() shows and hides, so every Busy() call repeats this
// lookup.
Canvas* Window1::CanvasWorking() const { return control<Canvas>("CanvasWorking"); }
QLabel* Window1::lblDateTime() const { return control<QLabel>("lblDateTime"); }
QLabel* Window1::lblRequired3() const { return control<QLabel>("lblRequired3"); }
QLabel* Window1::lblAmount() const { return control<QLabel>("lblAmount"); }
FormBind::NumberField* Window1::numAmount() const { return control<FormBind::NumberField>("numAmount"); }
QLabel* Window1::lblMeasureType() const { return control<QLabel>("lblMeasureType"); }
QLabel* Window1::lblIntensity() const { return control<QLabel>("lblIntensity"); }
QLabel* Window1::lblComments() const { return control<QLabel>("lblComments"); }
FormBind::TextArea* Window1::txtComments() const { return control<FormBind::TextArea>("txtComments"); }
QLabel* Window1::lblReporting() const { return control<QLabel>("lblReporting"); }
Canvas* Window1::cnvLine() const { return control<Canvas>("cnvLine"); }
QPushButton* Window1::btnBackupData() const { return control<QPushButton>("btnBackupData"); }
QPushButton* Window1::btnRestoreDataInstructions() const { return control<QPushButton>("btnRestoreDataInstructions"); }
// The six report buttons are looked up as CustomButton, while refresh, about, backup, restore and
// license are QPushButton. Each type here has to match the class the control was created with.
CustomButton* Window1::btnReportToPDF() const { return control<CustomButton>("btnReportToPDF"); }
CustomButton* Window1::btnExportToExcel() const { return control<CustomButton>("btnExportToExcel"); }
QFrame* Window1::sepBackUps() const { return control<QFrame>("sepBackUps"); }
CustomButton* Window1::btnPrintReport() const { return control<CustomButton>("btnPrintReport"); }
// gbxReportTime is a Canvas that frames the radio group rgDays, not a Qt group box.
Canvas* Window1::gbxReportTime() const { return control<Canvas>("gbxReportTime"); }
RadioButtonGroup* Window1::rgDays() const { return control<RadioButtonGroup>("rgDays"); }
// Found by the object name set on the connection by hand in CreateControls. editingOrCreating and
// the backup both reach the table connection through this lookup.
FormBind::TableConnection* Window1::TrackingConnection() const { return control<FormBind::TableConnection>("TrackingConnection"); }
QLabel* Window1::lblActivity() const { return control<QLabel>("lblActivity"); }
QLabel* Window1::lblInstructions() const { return control<QLabel>("lblInstructions"); }
QFrame* Window1::sepBackUps1() const { return control<QFrame>("sepBackUps1"); }
FormBind::ComboBox* Window1::cmbMeasureType() const { return control<FormBind::ComboBox>("cmbMeasureType"); }
FormBind::ComboBox* Window1::cmbActivity() const { return control<FormBind::ComboBox>("cmbActivity"); }
FormBind::ComboBox* Window1::cmbIntensity() const { return control<FormBind::ComboBox>("cmbIntensity"); }
QLabel* Window1::lblRequired() const { return control<QLabel>("lblRequired"); }
QLabel* Window1::lblRequired1() const { return control<QLabel>("lblRequired1"); }
QLabel* Window1::lblRequired2() const { return control<QLabel>("lblRequired2"); }
QLabel* Window1::lblMeasureType1() const { return control<QLabel>("lblMeasureType1"); }
// The two filter combo boxes are plain QComboBox, unlike the bound FormBind::ComboBox entry
// controls cmbMeasureType, cmbActivity and cmbIntensity.
QComboBox* Window1::cmbMeasureTypeFilter() const { return control<QComboBox>("cmbMeasureTypeFilter"); }
QLabel* Window1::lblActivity1() const { return control<QLabel>("lblActivity1"); }
QComboBox* Window1::cmbActivityFilter() const { return control<QComboBox>("cmbActivityFilter"); }
CustomButton* Window1::btnReportToPDFFilter() const { return control<CustomButton>("btnReportToPDFFilter"); }
QFrame* Window1::sepBackUps2() const { return control<QFrame>("sepBackUps2"); }
CustomButton* Window1::btnPrintReportFilter() const { return control<CustomButton>("btnPrintReportFilter"); }
CustomButton* Window1::btnExportToExcelFilter() const { return control<CustomButton>("btnExportToExcelFilter"); }
QLabel* Window1::Label1() const { return control<QLabel>("Label1"); }
QPushButton* Window1::btnLicense() const { return control<QPushButton>("btnLicense"); }
