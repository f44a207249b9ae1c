// The edit's life cycle as one state value: each transition starts only from the states it names,
// and leaves the shown row, its key and the new row as they belong together; the buttons and the
// controls are one function of the state.
#include "formbind/connection/EditSession.h"
#include "formbind/connection/FormLook.h"
#include "platform/db/MemoryRowSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace FormBind;
using State = EditSession::State;

namespace {

// Builds a one-row row set with an id column holding the given key and a comment column holding
// "reading". The tests compare against that text to see whether a dropped edit left anything
// behind in the row.
std::unique_ptr<RowSet> row(qint64 key) {
    return std::make_unique<MemoryRowSet>(QStringList{"id", "comment"}, QVector<int>{19, 5},
                                          QVector<QVariantList>{{key, QStringLiteral("reading")}});
}

// Brings a session into a state the way the connection does.
void enter(EditSession& session, State state) {
    // Each state is reached only through the public transitions, so a start state is one the
    // connection itself could produce. NewRow is entered from NothingShown, not from Browsing, so
    // no row stands behind the new one.
    switch (state) {
    case State::NothingShown:
        break;
    case State::Browsing:
        session.show(row(1), qint64(1));
        break;
    case State::Editing:
        session.show(row(1), qint64(1));
        session.beginEdit();
        break;
    case State::NewRow:
        session.beginNewRow();
        break;
    }
}

// Lists every state once. The transition test crosses each of them with each of the seven
// transitions, giving 28 fresh sessions.
const State kStates[] = {State::NothingShown, State::Browsing, State::Editing, State::NewRow};

// Describes one transition as data: how to run it on a session, the states it may start from, and
// the state it must end in.
struct Transition {
    const char* name;
    std::function<void(EditSession&)> run;
    std::vector<State> from;  // the states it may start from
    // Only checked when the run starts from from.front(). From another allowed state the end can
    // differ: dropEdit after beginNewRow from Browsing ends in NothingShown, as the next test
    // shows, not in Browsing.
    State to;                 // where it leads from the first of them
};

// The rows passed in carry keys 2 and 3, unlike the key 1 that enter() shows. A transition that
// replaces the shown row therefore does so with a key that can be told apart.
const Transition kTransitions[] = {
    {"show", [](EditSession& s) { s.show(row(2), qint64(2)); }, {State::NothingShown, State::Browsing}, State::Browsing},
    {"showNothing", [](EditSession& s) { s.showNothing(); }, {State::NothingShown, State::Browsing}, State::NothingShown},
    {"beginEdit", [](EditSession& s) { s.beginEdit(); }, {State::Browsing}, State::Editing},
    {"beginNewRow", [](EditSession& s) { s.beginNewRow(); }, {State::NothingShown, State::Browsing}, State::NewRow},
    {"editAgainst", [](EditSession& s) { s.editAgainst(row(1)); }, {State::Editing}, State::Editing},
    {"dropEdit", [](EditSession& s) { s.dropEdit(); }, {State::Editing, State::NewRow}, State::Browsing},
    {"endSave", [](EditSession& s) { s.endSave(row(3), qint64(3)); }, {State::Editing, State::NewRow}, State::Browsing},
};

// For every transition and start state, a fresh session counts its change callbacks. A start that
// is not allowed must throw std::logic_error and leave both the state and the count as they were.
// An allowed start must call back exactly once.
TEST(EditSessionTest, EachTransitionStartsOnlyWhereItMayAndTellsOfItsChange) {
    for (const Transition& transition : kTransitions) {
        for (const State start : kStates) {
            SCOPED_TRACE(std::string(transition.name) + " from state " + std::to_string(int(start)));
            int told = 0;
            // The callback captures told by reference. enter() may already have raised it, so the
            // checks count from toldBefore, not from zero.
            EditSession session([&] { ++told; });
            enter(session, start);
            const int toldBefore = told;
            // Whether the start is allowed is plain membership in from. For example, beginEdit
            // from NothingShown is not in {Browsing}, so it must throw.
            const bool allowed = std::find(transition.from.begin(), transition.from.end(), start) != transition.from.end();
            if (!allowed) {
                EXPECT_THROW(transition.run(session), std::logic_error);
                EXPECT_EQ(session.state(), start);
                EXPECT_EQ(told, toldBefore);
                continue;
            }
            transition.run(session);
            EXPECT_EQ(told, toldBefore + 1);
            // A transition can land in a different state from its other allowed starts, so only
            // the first listed start has its end state compared.
            if (start == transition.from.front()) {
                EXPECT_EQ(session.state(), transition.to);
            }
        }
    }
}

// The row, its key and the new row go and come together: no state names a row it does not show.
TEST(EditSessionTest, TheShownRowItsKeyAndTheNewRowBelongToTheirState) {
    // The change callback is ignored here; only the state and the three values tied to it are
    // checked.
    EditSession session([] {});
    // Ties the values together: a valid key must come with a current row, and an invalid key with
    // none. No state may keep a row without its key, or a key without its row.
    const auto expectShown = [&](State state, QVariant key, bool newRow) {
        EXPECT_EQ(session.state(), state);
        EXPECT_EQ(session.primaryKeyValue(), key);
        EXPECT_EQ(session.currentRow() != nullptr, key.isValid());
        EXPECT_EQ(session.newRow() != nullptr, newRow);
    };
    session.show(row(1), qint64(1));
    expectShown(State::Browsing, qint64(1), false);
    // From Browsing with key 1, a new row clears both the key and the shown row.
    session.beginNewRow();
    expectShown(State::NewRow, QVariant(), true);
    // Dropping a new row goes to NothingShown, not back to the row browsed before it, because the
    // new row had replaced that one.
    session.dropEdit();
    expectShown(State::NothingShown, QVariant(), false);
    session.beginNewRow();
    // Saving a new row shows the row read back, under its key 4.
    session.endSave(row(4), qint64(4));
    expectShown(State::Browsing, qint64(4), false);
    session.beginEdit();
    // Writes into the shown row during the edit. After dropEdit the row must read "reading" again,
    // which is checked two lines below.
    session.currentRow()->Column("comment").setValue(QStringLiteral("typed"));
    session.dropEdit();
    expectShown(State::Browsing, qint64(4), false);
    EXPECT_EQ(session.currentRow()->Column("comment").StringValue(), "reading");  // nothing of the edit stays
    session.beginEdit();
    // A null row means the saved row was not read back. The session then shows nothing, rather
    // than keep key 4 with no row behind it.
    session.endSave(nullptr, qint64(4));  // saved, not read back
    expectShown(State::NothingShown, QVariant(), false);
    session.show(row(5), qint64(5));
    session.showNothing();
    expectShown(State::NothingShown, QVariant(), false);
}

// After refuseChanges, beginEdit and beginNewRow return false instead of throwing. The state stays
// Browsing and the edit number stays 0.
TEST(EditSessionTest, ReadOnlyRowsBeginNoEditAndNoNewRow) {
    EditSession session([] {});
    session.show(row(1), qint64(1));
    session.refuseChanges();
    EXPECT_FALSE(session.beginEdit());
    EXPECT_FALSE(session.beginNewRow());
    EXPECT_EQ(session.state(), State::Browsing);
    EXPECT_EQ(session.editNumber(), 0);
}

// --- The look of each state ---------------------------------------------------------

struct LookCase {
    const char* what;
    FormLook::Of of;
    FormLook look;
};

using Controls = FormLook::Controls;

// Each entry pairs an input for FormLook::of with the whole expected look, in the column order of
// the header line. New is off during a new row and whenever rows are read-only. Writing turns the
// controls ReadOnly. Read-only rows found during an edit still allow Edit, Undo and Done to finish
// it, but offer neither New nor Delete.
const LookCase kLooks[] = {
    // what                                 state               writing readOnly changed   New    Edit   Undo   Delete Done   controls
    {"no row", {State::NothingShown, false, false, false}, {true, false, false, false, false, Controls::Off}},
    {"a row browsed", {State::Browsing, false, false, false}, {true, true, false, true, false, Controls::ReadOnly}},
    {"an edit, unchanged", {State::Editing, false, false, false}, {true, true, false, true, true, Controls::Editable}},
    {"an edit, changed", {State::Editing, false, false, true}, {true, true, true, true, true, Controls::Editable}},
    {"an edit being saved", {State::Editing, true, false, true}, {true, true, true, true, true, Controls::ReadOnly}},
    {"a new row", {State::NewRow, false, false, false}, {false, true, true, false, true, Controls::Editable}},
    {"a new row being saved", {State::NewRow, true, false, false}, {false, true, true, false, true, Controls::ReadOnly}},
    {"read-only rows, none shown", {State::NothingShown, false, true, false}, {false, false, false, false, false, Controls::Off}},
    {"read-only rows, one browsed", {State::Browsing, false, true, false}, {false, false, false, false, false, Controls::ReadOnly}},
    {"read-only rows found during an edit", {State::Editing, false, true, true}, {false, true, true, false, true, Controls::Editable}},
};

// The whole look is compared with ==, so any single differing field fails the case named by
// SCOPED_TRACE.
TEST(FormLookTest, FollowsFromTheStateAlone) {
    for (const LookCase& c : kLooks) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(FormLook::of(c.of) == c.look);
    }
}

}  // namespace
