#pragma once

#include "formbind/connection/CommandButtons.h"
#include "formbind/connection/EditSession.h"
#include "formbind/connection/EntryControls.h"
#include "formbind/connection/ListRowFeed.h"
#include "formbind/connection/ListSearch.h"
#include "formbind/connection/TableSchema.h"
#include "formbind/Bindable.h"
#include "formbind/ResultsList.h"
#include "formbind/SearchControl.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/ui/ResponsiveWait.h"
#include "platform/ui/UiServices.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QTimer;
class QWidget;

namespace FormBind {

// Connects one table of a database to the bound controls of a window: it
// learns the table's key and column types, shows the selected row, and leads
// the form through browsing, editing, creating, saving, undoing and deleting
// rows, with their questions and transactions. The table's schema, the edit
// session, the entry controls and the command buttons are collaborators of
// their own; this class binds them and leads them through each step.
class TableConnection : public QObject {
    Q_OBJECT
public:
    enum DatabaseServer { MySQL = 0, PostgreSQL = 1 };
    enum MoveLocations { First = 1, Previous = 2, Next = 3, Last = 4 };
    using NoParameters = void (TableConnection::*)();
    // What a step tells the user once it has settled: the form editable or browsing again, the
    // list's read going on. Empty tells nothing.
    using Telling = std::function<void()>;

    using BoundControl = EntryControls::BoundControl;

    // The window that owns the connection is its parent.
    explicit TableConnection(QObject* parent = nullptr);
    ~TableConnection() override;

    // Design-time settings.
    std::shared_ptr<Database> Connection;
    QString Table;
    bool CreateNewRow = false;
    QString ConfirmCancel = QStringLiteral("Cancel");
    QString ConfirmContinue = QStringLiteral("Continue");
    QString ConfirmExplanation = QStringLiteral("If you continue, your changes will not be saved.");
    QString ConfirmMessage = QStringLiteral("You have unsaved changes.");
    QString ConfirmTitle = QStringLiteral("Unsaved Changes");
    QString DeleteConfirmContinue = QStringLiteral("Delete");
    QString DeleteConfirmExplanation = QStringLiteral("This action cannot be undone.");
    QString DeleteConfirmMessage = QStringLiteral("Are you sure you want to delete this record?");
    QString DeleteConfirmTitle = QStringLiteral("Delete Record");
    QString EditButtonDoneCaption = QStringLiteral("Done");
    QString EditButtonEditCaption = QStringLiteral("Edit");

    // Events the owner answers; an unset one counts as not implemented.
    std::function<bool(RowSet* row)> SavingRow;   // false cancels the save
    std::function<bool(RowSet* row)> LoadingRow;  // false skips showing the row
    std::function<QString(int code)> Error;       // the text to show; empty shows nothing

    // Connection, opening and transactions. Offered to owners that open their own
    // database; Vantrel's window shares the application's, so nothing here calls them.
    bool Connected(const QString& file);
    bool Connected(DatabaseServer server, const QString& host, int port, const QString& databaseName,
                   const QString& userName, const QString& password);

    // Table metadata. A row is named by every column of the table's key; the first of them is
    // PrimaryKeyColumn. A table without a key is named by its whole row, and can only be looked at.
    QString PrimaryKeyColumn();
    QStringList PrimaryKeyColumns();
    // A failed look-up of the columns is a DatabaseException for the caller to tell.
    int TableColumnType(const QString& column);

    // Binding.
    void BindAllControls(QWidget* window);
    void BindEntryControl(QWidget* control, const QString& column);
    void BindListBoxControl(ResultsList* list);
    void BindListBoxColumn(ResultsList* list, int column, const QString& name);  // offered; nothing calls it
    void BindSearchField(SearchControl* field);
    ResultsList* BoundQueryRowsListBox() const;
    bool HasBoundListBox() const;  // offered; nothing calls it
    // The read that fills the bound list; the connection pauses it before its own writes.
    ListRowFeed& listRows() { return listRows_; }
    // The search that starts that read: the bound search field hands it its text.
    ListSearch& listSearch() { return search_; }

    // Command buttons. The window binds only its editing button; the others are
    // offered to owners that bind single buttons or a toolbar, and nothing calls them.
    void BindEditButton(QWidget* button);
    void BindEditButton(QAction* button);
    void BindUndoButton(QWidget* button);
    void BindUndoButton(QAction* button);
    void BindDeleteButton(QWidget* button);
    void BindDeleteButton(QAction* button);
    void BindNewButton(QAbstractButton* button);
    void BindToolbar(CommandControl* toolbar);
    void BindEditingButton(CommandControl* button);

    // Change detection.
    void CheckForRowChange();

    // Editing life cycle.
    void EditRow();
    void NewRow();
    void UndoRowChanges();
    void ConfirmDeleteRow(QWidget* window);
    void RemoveSelectedRow();
    void Close();
    // Whether the form may close now. A save or delete under way, or a question waiting for its
    // answer, keeps it. Unsaved changes, of an edited row or a pending new row, ask the
    // unsaved-changes question: Continue lets it close (Close then drops the edit), Cancel keeps it.
    bool ConfirmClose();

    // Selecting a row from the results list.
    void LoadSelectedRow();
    // Rows came into the emptied results list, by a fill or handed over: its first row is selected
    // and shown when the form allows it (see Arrival).
    void ListRowsArrived();

    // The bound search field's text changed. Without changes typed it searches at once. With
    // them, the search waits until the user has stopped typing, then asks the unsaved-changes
    // question once: Continue drops the edit, Cancel keeps it; either way the list shows what the
    // whole text finds, and selects nothing while the edit goes on.
    void SearchTextChanged(SearchControl& field);

    // Row navigation within a row set the owner hands over. Offered to owners and to a
    // navigation button; no window of Vantrel navigates, so nothing calls them.
    void setQueryRows(RowSet* rows);
    void MoveToFirstRow();
    void MoveToPreviousRow();
    void MoveToNextRow();
    void MoveToLastRow();
    void BindMoveToFirstRowButton(QWidget* button);
    void BindMoveToFirstRowButton(QAction* button);
    void BindMoveToPreviousRowButton(QWidget* button);
    void BindMoveToPreviousRowButton(QAction* button);
    void BindMoveToNextRowButton(QWidget* button);
    void BindMoveToNextRowButton(QAction* button);
    void BindMoveToLastRowButton(QWidget* button);
    void BindMoveToLastRowButton(QAction* button);
    void BindNavigationButton(CommandControl* button);

    // What the state of the form follows from (read-only views for the owner and tests).
    EditSession::State EditState() const { return session_.state(); }
    // Whether a row is being edited or created: the controls are editable then.
    bool IsEditingRow() const { return session_.editingRow(); }
    bool IsNewRowPending() const { return session_.newRow() != nullptr; }
    // Whether the connection's database is inside a transaction: only while a save or delete runs.
    bool IsTransactionActive() const { return IsDatabaseWorkRunning() || (Connection && Connection->InTransaction()); }
    // Whether a save or delete reads the controls and writes: its window must not close meanwhile.
    bool IsDatabaseWorkRunning() const { return databaseWork_.busy() || session_.writing(); }
    // Whether a search typed during unsaved changes waits for the typing to pause.
    bool IsSearchWaiting() const { return heldSearch_->isActive(); }
    const QVariant& CurrentPrimaryKeyValue() const { return session_.primaryKeyValue(); }
    RowSet* CurrentRowSet() const { return session_.currentRow(); }
    const QVector<BoundControl>& BoundEntryControls() const { return controls_.bound(); }
    QWidget* FirstControlInTabOrder() const { return controls_.firstInTabOrder(); }

signals:
    void Opening();
    void Closing();  // offered to the owner; nothing raises it
    // True as a new row starts and at the end of every Edit and Done, whatever they did; false as a
    // row is shown or the form cleared, and by every check that finds the controls as the row was shown.
    void ControlsStateChanged(bool raised);
    // A save or delete has waited for the database long enough to be noticed (true), or such a
    // wait is over (false): the owner shows meanwhile that it is busy. Input goes nowhere during
    // every wait of the database work, noticed or not.
    void DatabaseWaitChanged(bool waiting);

private:
    // Reporting.
    void reportError(int code, const QString& builtInText);

    // Connection and opening.
    std::shared_ptr<Database> ExistingDBConnection() const;
    void FireOpeningEvent();
    bool connectNew(const std::function<std::shared_ptr<Database>()>& create);

    // Binding.
    QWidget* ParentWindow() const;
    void bindParentWindow();
    int RowWithPrimaryKey() const;

    // The buttons and the controls as the state of the edit's life cycle says, after each transition.
    // `rowChanged`: whether an edited row's controls differ from it, when the caller has just asked;
    // else it is asked here, quietly.
    void showLook(std::optional<bool> rowChanged = std::nullopt);

    // What arrives on its own, unasked by the user at that moment. Each passes one gate, which asks
    // the state of the edit's life cycle what it may do.
    enum class Arrival {
        ListRows,    // the first rows of a fill, which would select and show the first of them
        HeldSearch,  // a search typed during unsaved changes, once the typing has paused
        Opening,     // the deferred first binding and search
    };
    enum class Admission {
        Act,   // goes ahead now
        Ask,   // goes ahead once the user has agreed to leave the unsaved changes
        Wait,  // comes again later: a write, or a question or message, is under way
        Drop,  // does nothing, and does not come again
    };
    Admission admit(Arrival arrival);

    // Showing a row.
    // Shows the session's row in the controls and tells what they cannot show as stored.
    void LoadRow();
    // Clears the controls: nothing is shown.
    void NoRowSelected();
    // The form leaves an edit or a new row, dropping what was typed: it shows the row as it was shown, or nothing.
    void leaveEdit();
    // Whether `what` of the shown reading is told for the first time; it counts as told from now on.
    bool firstTellingOf(const QString& what);
    // What to tell of the shown row's stored values that its controls show otherwise than stored, or
    // not at all, as they are now: the notices of the two kinds below.
    Telling valuesShownOtherwise();
    // Tells once of each reading's stored values that its controls cannot show.
    void tellUnshownValues(const QVector<EntryControls::UnshownValue>& unshown);
    // Tells once of each reading's texts stored as bytes that are not UTF-8, which its controls
    // show with replacement characters and a save of a change writes as shown.
    void tellNotUtf8Texts(const QStringList& columns);
    // Another program changed the shown row: the form browses it as stored now.
    void showStoredNow(std::unique_ptr<RowSet> row, const QVariant& key);
    // Another program changed the edited row before its save could write: the edit goes on against
    // the row as stored now, keeping what the user set. Gives what to tell: the columns changed, and
    // the values taken that the form shows otherwise than stored.
    Telling editStoredNow(std::unique_ptr<RowSet> row);

    // Saving a row: the steps of Done while an edit or a new row is under way.
    void saveEdit();
    // Runs a save's or a delete's steps as one write, the controls read-only meanwhile; gives what
    // the steps have to tell once the write is over.
    Telling asOneWrite(const std::function<Telling()>& steps);
    Telling SaveRow();
    Telling insertNewRow();
    Telling updateShownRow();
    // The connection broke while the edited row's write was being committed: nothing sends it
    // again. The form shows the row as the server stores it, read on a new connection, or keeps
    // the edit when the server cannot tell. Gives what to tell.
    Telling showAfterUnknownCommit(RowStore& store, const QVariant& key, const QString& lost);
    // What a save wrote: a new row, the shown row's values the user set, or nothing (the form showed
    // the row as it was shown).
    enum class Wrote { NewRow, ShownRow, Nothing };
    // The row's write has committed, or there was nothing to write: the edit ends, and the row is
    // read back by its key, as written, to be shown.
    Telling endSavedEdit(RowStore& store, const QVariant& key, Wrote wrote);
    // Rewrites the list row tagged `listedKey` with the row's values, and tags it with the row's key.
    void refreshListRow(const QVariant& listedKey, RowSet& row);
    // A row that was stored but cannot be read now is shown nowhere: the form and the list's
    // selection are cleared, and the list row tagged `listedKey` (an edited row's, none for a new
    // row) goes. Gives what to tell.
    QString forgetUnreadRow(const QString& why, const QVariant& listedKey);
    // The edited row is gone before its save could write (deleted, or its key changed, by another
    // program): the form keeps every value it shows as a new record, which Done stores and Undo
    // drops, and the list no longer shows the row. Gives what to tell.
    Telling keepEditAsNewRow(const QVariant& key);
    // Removes the list row of that key, if the list shows it.
    void removeListRow(const QVariant& key);

    // Change detection.
    bool CurrentRowChanged();

    // Editing life cycle.
    // Asks a question of the editing life cycle, after a beep.
    ui::Answer ask(const ui::Question& question);
    // Tells what a step has to tell once it has settled, while the user reads it.
    void tell(const Telling& told);
    // Asks the unsaved-changes question; whether the user chose to continue.
    bool continueDespiteUnsavedChanges();
    void ConfirmUnsavedChanges(NoParameters continueAction, NoParameters cancelAction);
    // Whether an edited row, or a pending new row, holds changes that leaving it would lose.
    bool unsavedChanges();
    // The same, but a new reading holds changes only once the user set a value in it.
    bool changesTyped();
    void NewRowContinue();
    void startEdit();
    // Whether the table's rows are read-only, looking its key up when that is not known yet; a new
    // row is refused then. A fault of looking leaves it to the save to tell.
    bool rowsReadOnly();
    // A direct command the read-only rows refuse: it says why.
    void refuseChange();

    // Searching: the search held for unsaved changes, asked about once the typing has paused.
    void searchAfterTyping();

    // Selecting a row.
    void LoadSelectedRowContinue();
    void LoadSelectedRowCancel();
    void dropVanishedRow(QVariant key);  // by value: the key may be the one this clears
    // The same without its message, which it gives for the caller to tell once its step has settled.
    QString forgetVanishedRow(QVariant key);
    // Deletes the shown row; gives what to tell afterwards.
    Telling deleteShownRow();
    // Why a save or delete wrote nothing when the shown row's key names other rows too.
    static const QString kNotOneRow;
    // That the row shown or selected is no longer stored.
    static const QString kRecordGone;

    // Row navigation.
    void moveTo(MoveLocations location);
    void MoveToRow();
    void LoadCurrentRow();
    void SetMoveButtonStates();

    // The collaborators, each with its own job and data.
    TableSchema schema_{Connection, Table, [this] { session_.refuseChanges(); }};
    EditSession session_{[this] { showLook(); }};
    EntryControls controls_{Error, schema_};
    CommandButtons buttons_;

    // What was told of the readings shown (their unshown values, their texts that are not UTF-8),
    // so that showing one again tells nothing new.
    QSet<QString> toldOfShownRows_;

    GuardedRef<ResultsList> BoundListBoxControl;
    ListRowFeed listRows_;
    ListSearch search_{Connection, schema_, BoundListBoxControl, listRows_};
    GuardedRef<SearchControl> SearchField;

    // Navigation: the keys of the handed-over row set, read once, and the position among them.
    QVector<QVariant> Rows;
    int CurrentRowIndex = 0;
    int LastRowIndex = 0;
    int MoveLocation = 0;

    // The first binding and search, shortly after the window that creates the connection has set it up.
    QTimer* opening_ = nullptr;
    // A search typed while the form held unsaved changes, run once the user has stopped typing, and
    // the edit it was held for.
    QTimer* heldSearch_ = nullptr;
    GuardedRef<SearchControl> heldSearchField_;
    int heldForEdit_ = 0;

    // The database work of a save or delete runs by a job, while the save waits for it in the
    // window's event loop. Nothing that runs from there meanwhile touches the database or the
    // edit session: the user's input goes nowhere, the list's read is paused and lists nothing,
    // the opening and a held search wait for the work's end (the gate), a close is refused and
    // leaves the edit alone, and a sort's end moves list rows under their selection.
    // Last, so that it goes first: a work still running is waited for before what it uses goes.
    ResponsiveWait databaseWork_;
};

}  // namespace FormBind
