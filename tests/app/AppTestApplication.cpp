#include "app/App.h"
#include "app/Startup.h"
#include "tests/support/TestMain.h"

// The application object is made the way start-up makes it, so its version data and menu bar are real.
QApplication* createTestApplication(int& argc, char** argv) {
    Startup::InitFileTypes();
    return Startup::NewAppInstance(argc, argv);
}
