#pragma once

#include "formbind/CommandControl.h"
#include "formbind/connection/ButtonRef.h"
#include "platform/ui/PictureCache.h"

#include <QString>

class QAction;
class QWidget;

namespace FormBind {

// The command buttons a table connection leads: the editing buttons, the navigation
// buttons, and the toolbar or segmented buttons that offer them as commands. Each is
// held as whichever kind was bound, and enabled, captioned and given its icon the same way.
class CommandButtons {
public:
    enum Button { Edit, Undo, Delete, New, MoveToFirstRow, MoveToPreviousRow, MoveToNextRow, MoveToLastRow };

    CommandButtons();

    void bind(Button button, QWidget* control);
    void bind(Button button, QAction* action);
    void BindToolbar(CommandControl* toolbar);
    void BindEditingButton(CommandControl* button);
    void BindNavigationButton(CommandControl* button);

    bool isBound(Button button) const;
    // Edit, Delete and New stay off once changes are refused.
    void SetButtonEnabledState(Button button, bool enabled);
    // The table's rows can be looked at but not changed: Edit, Delete and New go off for good.
    void refuseChanges();
    // The editing button's Undo segment when one is bound, else the Undo button.
    void disableUndo();
    void SetEditButtonCaption(const QString& caption);
    void SetEditButtonIcon(const Picture& icon);
    void showEditIcon() { SetEditButtonIcon(EditIconImage); }
    void showDoneIcon() { SetEditButtonIcon(DoneIconImage); }
    // Whether a move back (to the first or previous row) and a move on (to the next or last) can go anywhere.
    void SetMoveButtonStates(bool notFirst, bool notLast);

private:
    static void SetButtonEnabledState(const ButtonRef& button, bool enabled);

    ButtonRef buttons_[MoveToLastRow + 1];
    bool changesRefused_ = false;
    CommandRef Toolbar;  // kept as bound; nothing reads it
    CommandRef EditingButton;
    CommandRef NavigationButton;

    Picture EditIconImage;
    Picture DoneIconImage;
};

}  // namespace FormBind
