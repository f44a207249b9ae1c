#pragma once

#include "formbind/connection/EditSession.h"

namespace FormBind {

// What the form offers in a state of the edit's life cycle: which commands can be pressed, whether
// the edit button saves ("Done"), and whether the entry controls take the user's values. One
// function of the state, so that no command is offered that does nothing, and the controls are
// editable exactly while an edit or a new row is under way and no write reads them.
struct FormLook {
    // How the entry controls stand: off (no row shown), showing a row read-only, or taking values.
    enum class Controls { Off, ReadOnly, Editable };

    // What the look follows from.
    struct Of {
        EditSession::State state = EditSession::State::NothingShown;
        bool writing = false;       // a save or delete reads the controls and writes
        bool rowsReadOnly = false;  // no key names one row alone
        bool rowChanged = false;    // an edited row's controls differ from the row as shown
    };

    bool newEnabled = false;
    bool editEnabled = false;
    bool undoEnabled = false;
    bool deleteEnabled = false;
    bool editSaves = false;
    Controls controls = Controls::Off;

    static FormLook of(const Of& what);
    bool operator==(const FormLook&) const = default;
};

}  // namespace FormBind
