#pragma once

#include "formbind/CommandControl.h"
#include "formbind/connection/ButtonRef.h"
#include "formbind/connection/FormLook.h"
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

    // Every editing button as the look says: enabled or not, and the edit button's caption and icon,
    // `doneCaption` while it saves, else `editCaption`. Applied whole each time, so that no button
    // keeps a state of its own.
    void show(const FormLook& look, const QString& editCaption, const QString& doneCaption);
    // Whether a move back (to the first or previous row) and a move on (to the next or last) can go anywhere.
    void SetMoveButtonStates(bool notFirst, bool notLast);

private:
    void SetButtonEnabledState(Button button, bool enabled);
    void SetEditButtonCaption(const QString& caption);
    void SetEditButtonIcon(const Picture& icon);

    ButtonRef buttons_[MoveToLastRow + 1];
    CommandRef Toolbar;  // kept as bound; nothing reads it
    CommandRef EditingButton;
    CommandRef NavigationButton;

    Picture EditIconImage;
    Picture DoneIconImage;
};

}  // namespace FormBind
