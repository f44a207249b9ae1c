#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"

#include <QWidget>

// A window bound to a table, "tracking" unless the test names another, the way
// the main window binds it, whose entry form holds only the controls a test adds:
// each bound to a column the test has added to the table. Its list shows `listColumns`.
class ValueControlWindow : public QWidget {
public:
    explicit ValueControlWindow(std::shared_ptr<Database> database, const QString& table = "tracking",
                                const QString& listColumns = "DateTime");

    // A control of the entry form, bound to `column` when the window opens.
    template <typename Control>
    Control* add(const char* name, const char* column) {
        auto* control = new Control(this);
        control->setObjectName(name);
        control->Column = column;
        return control;
    }

    // Opens and binds the controls, then runs the event loop until the first reading is shown.
    bool open();
    // Presses the editing button's segment for "Delete", "New", "Undo" or "Edit".
    void press(const QString& action);
    bool segmentEnabled(const QString& action) const;

    FormBind::TableConnection* connection;
    FormBind::QueryRowsListBox* list;
    FormBind::EditingButton* editing;
    FormBind::SearchField* search;

private:
    std::shared_ptr<Database> database_;
    int openings_ = 0;
};
