#pragma once

#include "formbind/connection/ShownRow.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowSet.h"

#include <QVariant>
#include <memory>

namespace FormBind {

// The row a form shows and the edit of it: the shown row and its key, the values it was
// shown with, the new row being created, and whether a row is being edited. An edit holds
// no transaction: its save opens one of its own, so the data file stays free for other
// programs while the user types.
class EditSession {
public:
    RowSet* currentRow() const { return CurrentRow.get(); }
    // The row becomes the shown one, and its values the ones it was shown with.
    void setCurrentRow(std::unique_ptr<RowSet> row);
    const ShownRow& shownRow() const { return shown_; }
    const QVariant& primaryKeyValue() const { return PrimaryKeyValue; }
    void setPrimaryKeyValue(const QVariant& key) { PrimaryKeyValue = key; }
    DatabaseRow* newRow() const { return NewRow.get(); }
    void dropNewRow() { NewRow.reset(); }
    bool editingRow() const { return EditingRow; }

    // A new row replaces the shown one; an edit in progress must have ended.
    void beginNewRow();
    // The shown row is being edited.
    void beginEdit() { EditingRow = true; }
    // Saved, undone or refused: the form browses again.
    void endEdit() { EditingRow = false; }
    // An edit that is left is dropped, with the new row it was creating.
    void endEditInProgress();

private:
    std::unique_ptr<RowSet> CurrentRow;
    ShownRow shown_;
    std::unique_ptr<DatabaseRow> NewRow;
    QVariant PrimaryKeyValue;
    bool EditingRow = false;
};

}  // namespace FormBind
