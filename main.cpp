/*
 * Runs Startup::Main with two calls on the main window: create it, and show a stored name.
 */
#include "app/Startup.h"
#include "windows/main/Window1.h"

int main(int argc, char** argv) {
    Startup::MainWindowAccess mainWindow{
        [] { Window1::instance(); },
        [](const QString& name) { Window1::instance()->showStoredName(name); },
    };
    return Startup::Main(argc, argv, mainWindow);
}
