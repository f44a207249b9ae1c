/*
 * Builds each toolbar button from a caption, the message shown when its command fails, an icon
 * looked up by name and its starting enabled state. Back, Delete and Edit start enabled, while New
 * and Undo start disabled.
 */
#include "formbind/controls/ToolbarButtons.h"

#include "platform/ui/PictureCache.h"

#include <QPixmap>

namespace FormBind {

ToolbarButton::ToolbarButton(const QString& caption, const QString& errorMessage, const QString& picture,
                             bool enabled)
    : DefaultCaption(caption), ErrorMessage(errorMessage) {
    setText(DefaultCaption);
    // A name with no picture in the cache leaves the button without an icon.
    if (Picture icon = PictureCache::named(picture)) setIcon(QIcon(QPixmap::fromImage(*icon)));
    setEnabled(enabled);
}

BackToolbarButton::BackToolbarButton() : ToolbarButton("Back", {}, "backicon", true) {}
DeleteToolbarButton::DeleteToolbarButton()
    : ToolbarButton("Delete", "An error occurred while attempting delete.", "minusicon", true) {}
EditToolbarButton::EditToolbarButton()
    : ToolbarButton("Edit", "An error occurred while attempting to edit or save.", "editicon", true) {}
NewToolbarButton::NewToolbarButton() : ToolbarButton("New", {}, "plusicon", false) {}
UndoToolbarButton::UndoToolbarButton()
    : ToolbarButton("Undo", "An error occurred while attempting undo the changes you made.", "undoicon", false) {}

}  // namespace FormBind
