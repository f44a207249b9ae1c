#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"

#include <QWidget>

// A window with the entry form of the readings, bound to the table "tracking"
// the way the main window binds it: search field, results list, editing
// button, date, amount, three choices and a comment.
class BoundTestWindow : public QWidget {
public:
    // The search field, list and editing button name `controlsTable`; empty lets them take the window's connection.
    explicit BoundTestWindow(std::shared_ptr<Database> database, const QString& table = "tracking",
                             const QString& controlsTable = "tracking");

    // Runs the event loop until the connection's deferred opening has run.
    bool waitForOpening();
    // Presses the editing button's segment for "Delete", "New", "Undo" or "Edit".
    void press(const QString& action);
    // Fills the form with a reading of 1 February 2026, 09:10:11: 12.5 Steps of Walking, Low.
    void fillNewReading(const QString& comment = "Evening walk");
    bool segmentEnabled(const QString& action) const;
    QString editCaption() const;
    // The list rows' cells, one text per row ("datetime | amount | measuretype").
    QStringList listRows() const;

    FormBind::TableConnection* connection;
    FormBind::SearchField* search;
    FormBind::QueryRowsListBox* list;
    FormBind::EditingButton* editing;
    FormBind::DateTimePicker* dtpDate;
    FormBind::NumberField* numAmount;
    FormBind::ComboBox* cmbMeasureType;
    FormBind::ComboBox* cmbActivity;
    FormBind::ComboBox* cmbIntensity;
    FormBind::TextArea* txtComments;
    int openings = 0;

    Database* database() const { return connection->Connection.get(); }
};
