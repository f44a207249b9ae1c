/*
 * Keeps one slot per button role, each holding a window control, a toolbar action, one command of
 * a command control, or nothing, and applies enabled state, caption and icon to whichever kind
 * fills it. Binding fills the slots: a toolbar or editing button claims only the roles whose
 * commands it offers and overwrites what an earlier bind put there, so the last bind for a role
 * wins. show and SetMoveButtonStates then push state through the slots, skipping any guarded
 * pointer that its control's deletion has emptied.
 */
#include "formbind/connection/CommandButtons.h"

#include "platform/Exceptions.h"

#include <QAbstractButton>
#include <QAction>
#include <QPixmap>

namespace FormBind {

CommandButtons::CommandButtons()
    : EditIconImage(PictureCache::named(QStringLiteral("editicon"))),
      DoneIconImage(PictureCache::named(QStringLiteral("doneicon"))) {}

void CommandButtons::bind(Button button, QWidget* control) { buttons_[button] = QPointer<QWidget>(control); }
void CommandButtons::bind(Button button, QAction* action) { buttons_[button] = QPointer<QAction>(action); }

void CommandButtons::BindToolbar(CommandControl* toolbar) {
    Toolbar = CommandRef(toolbar);
    // Toolbar is assigned before the check, so a null toolbar clears it and then throws with no
    // slot changed.
    if (!toolbar) throw NilObjectException(QStringLiteral("No toolbar to bind."));
    // The toolbar handles its Back button itself (it closes the window): the connection drives only these.
    const std::pair<const char*, Button> roles[] = {{"Delete", Delete}, {"Edit", Edit}, {"New", New}, {"Undo", Undo}};
    for (const auto& [command, role] : roles)
        if (toolbar->OffersCommand(QString::fromLatin1(command)))
            buttons_[role] = CommandRef(toolbar, QString::fromLatin1(command));
}

// Like BindToolbar; the control is also kept as EditingButton, which receives the Edit caption
// when the Edit slot cannot take it.
void CommandButtons::BindEditingButton(CommandControl* button) {
    EditingButton = CommandRef(button);
    if (!button) throw NilObjectException(QStringLiteral("No editing button to bind."));
    const std::pair<const char*, Button> roles[] = {{"Delete", Delete}, {"New", New}, {"Undo", Undo}, {"Edit", Edit}};
    for (const auto& [command, role] : roles)
        if (button->OffersCommand(QString::fromLatin1(command)))
            buttons_[role] = CommandRef(button, QString::fromLatin1(command));
}

void CommandButtons::BindNavigationButton(CommandControl* button) { NavigationButton = CommandRef(button); }

void CommandButtons::show(const FormLook& look, const QString& editCaption, const QString& doneCaption) {
    SetButtonEnabledState(New, look.newEnabled);
    SetButtonEnabledState(Edit, look.editEnabled);
    SetButtonEnabledState(Delete, look.deleteEnabled);
    SetButtonEnabledState(Undo, look.undoEnabled);
    // editSaves picks the done caption and icon, e.g. while a row is being edited or entered.
    SetEditButtonCaption(look.editSaves ? doneCaption : editCaption);
    SetEditButtonIcon(look.editSaves ? DoneIconImage : EditIconImage);
}

void CommandButtons::SetButtonEnabledState(Button role, bool enabled) {
    const ButtonRef& button = buttons_[role];
    if (const auto* widget = std::get_if<QPointer<QWidget>>(&button)) {
        if (*widget) (*widget)->setEnabled(enabled);
    } else if (const auto* action = std::get_if<QPointer<QAction>>(&button)) {
        if (*action) (*action)->setEnabled(enabled);
    } else if (const auto* command = std::get_if<CommandRef>(&button)) {
        if (CommandControl* control = command->get()) control->SetCommandEnabled(command->command, enabled);
    }
}

void CommandButtons::SetEditButtonCaption(const QString& caption) {
    const ButtonRef& edit = buttons_[Edit];
    const auto* widget = std::get_if<QPointer<QWidget>>(&edit);
    const auto* command = std::get_if<CommandRef>(&edit);
    // The caption goes to a button widget, else to the bound command, else to the editing button's
    // Edit command; an Edit slot holding an action or a non-button widget reaches only that last
    // fallback.
    if (auto* button = widget ? qobject_cast<QAbstractButton*>(widget->data()) : nullptr)
        button->setText(caption);
    else if (CommandControl* control = command ? command->get() : nullptr)
        control->SetCommandCaption(command->command, caption);
    else if (CommandControl* editing = EditingButton.get())
        editing->SetCommandCaption(QStringLiteral("Edit"), caption);
}

void CommandButtons::SetEditButtonIcon(const Picture& icon) {
    // An empty picture leaves the current icon in place.
    if (!icon) return;
    const ButtonRef& edit = buttons_[Edit];
    // Only an action or a command takes the icon; a widget bound to Edit keeps its own.
    if (const auto* action = std::get_if<QPointer<QAction>>(&edit); action && *action)
        (*action)->setIcon(QIcon(QPixmap::fromImage(*icon)));
    else if (const auto* command = std::get_if<CommandRef>(&edit); command && command->get())
        command->get()->SetCommandIcon(command->command, icon);
}

// Back moves follow notFirst and forward moves notLast: with notFirst false and notLast true,
// First and Previous go off while Next and Last stay on, in the slots and as segments of the
// navigation control alike.
void CommandButtons::SetMoveButtonStates(bool notFirst, bool notLast) {
    SetButtonEnabledState(MoveToFirstRow, notFirst);
    SetButtonEnabledState(MoveToNextRow, notLast);
    SetButtonEnabledState(MoveToPreviousRow, notFirst);
    SetButtonEnabledState(MoveToLastRow, notLast);
    CommandControl* navigation = NavigationButton.get();
    if (!navigation) return;
    const std::pair<const char*, bool> segments[] = {
        {"First", notFirst}, {"Previous", notFirst}, {"Next", notLast}, {"Last", notLast}};
    for (const auto& [move, enabled] : segments) navigation->SetCommandEnabled(QString::fromLatin1(move), enabled);
}

}  // namespace FormBind
