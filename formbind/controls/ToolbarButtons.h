#pragma once

#include <QAction>

namespace FormBind {

// A button of a bound toolbar; its class names its role.
// Offered by the module with its toolbar; no window of Vantrel uses them.
class ToolbarButton : public QAction {
    Q_OBJECT
public:
    QString DefaultCaption;
    QString ErrorMessage;  // shown when the button's command fails

protected:
    ToolbarButton(const QString& caption, const QString& errorMessage, const QString& picture, bool enabled);
};

class BackToolbarButton : public ToolbarButton {
    Q_OBJECT
public:
    BackToolbarButton();
};

class DeleteToolbarButton : public ToolbarButton {
    Q_OBJECT
public:
    DeleteToolbarButton();
};

class EditToolbarButton : public ToolbarButton {
    Q_OBJECT
public:
    EditToolbarButton();
};

class NewToolbarButton : public ToolbarButton {
    Q_OBJECT
public:
    NewToolbarButton();
};

class UndoToolbarButton : public ToolbarButton {
    Q_OBJECT
public:
    UndoToolbarButton();
};

}  // namespace FormBind
