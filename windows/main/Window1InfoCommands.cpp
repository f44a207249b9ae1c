// The commands that open the information windows: About, the licence terms
// and the restore instructions. Each opens as an ordinary window of its own.
#include "windows/main/Window1.h"

#include "platform/ui/UiServices.h"
#include "windows/info/InfoWindowSetup.h"
#include "windows/info/winAbout.h"
#include "windows/info/winLicense.h"
#include "windows/info/winRestoreInstructions.h"

void Window1::btnAbout_Pressed() { InfoWindowSetup::showInFront(winAbout::instance()); }

void Window1::btnLicense_Pressed() { InfoWindowSetup::showInFront(winLicense::instance()); }

void Window1::btnRestoreDataInstructions_Pressed() {
    if (editingOrCreating()) {
        ui::services().messageBox(QStringLiteral("Please complete your editing or creating a reading first"));
        return;
    }
    InfoWindowSetup::showInFront(winRestoreInstructions::instance());
}
