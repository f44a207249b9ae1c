#pragma once

#include <QString>
#include <functional>

class App;

// What runs from process start to the event loop and back.
namespace Startup {

// The main window lies above the shell; main() hands start-up the way to reach it.
struct MainWindowAccess {
    std::function<void()> makeDefaultView;                  // opens the main window
    std::function<void(const QString&)> setName;            // puts a name into its name field
};

int Main(int& argc, char** argv, const MainWindowAccess& mainWindow);

// The steps of Main, in order; tests run them one by one.
App* EarlyStartup(int& argc, char** argv);
void InitFileTypes();
App* NewAppInstance(int& argc, char** argv);

}  // namespace Startup
