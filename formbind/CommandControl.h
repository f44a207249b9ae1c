#pragma once

#include "platform/ui/PictureCache.h"

#include <QString>

class QObject;

namespace FormBind {

// A control that offers a table connection's commands by name ("Back", "Delete",
// "New", "Undo", "Edit", "First", "Previous", "Next", "Last"): the editing button,
// the toolbar and the navigation button.
class CommandControl {
public:
    virtual ~CommandControl() = default;

    // Whether the control offers the command now, so that the connection binds it.
    virtual bool OffersCommand(const QString& command) const = 0;
    virtual void SetCommandEnabled(const QString& command, bool enabled) = 0;
    virtual void SetCommandCaption(const QString& command, const QString& caption) = 0;
    // A control that shows captions only leaves the icon alone.
    virtual void SetCommandIcon(const QString& command, const Picture& icon) = 0;
    // The control as an object, so that the connection notices when it goes.
    virtual QObject* commandObject() = 0;
};

}  // namespace FormBind
