#include "formbind/connection/FormLook.h"

namespace FormBind {

FormLook FormLook::of(const Of& what) {
    using State = EditSession::State;
    const bool changes = !what.rowsReadOnly;
    const Controls editable = what.writing ? Controls::ReadOnly : Controls::Editable;
    FormLook look;
    switch (what.state) {
    case State::NothingShown:
        look.newEnabled = changes;
        look.controls = Controls::Off;
        break;
    case State::Browsing:
        look.newEnabled = look.editEnabled = look.deleteEnabled = changes;
        look.controls = Controls::ReadOnly;
        break;
    case State::Editing:
        // New and Delete leave the edit, asking first when it holds changes; Undo has something to
        // undo only then. Rows found read-only during the edit leave Done and Undo to end it.
        look.newEnabled = look.deleteEnabled = changes;
        look.editEnabled = true;
        look.undoEnabled = what.rowChanged;
        look.editSaves = true;
        look.controls = editable;
        break;
    case State::NewRow:
        // A new row is one already, and is in no list row to delete.
        look.editEnabled = look.undoEnabled = true;
        look.editSaves = true;
        look.controls = editable;
        break;
    }
    return look;
}

}  // namespace FormBind
