/*
 * Runs the program from start to exit. File types are set up, then the App is created with its
 * version, names and menu bar. The main window's name setter is handed to it, the opening runs,
 * the main window opens and the event loop runs. After the loop, top-level windows are deleted
 * before the App, which the unique_ptr destroys last. An exception from any step ends in
 * UnhandledException, and Main returns 1.
 */
#include "app/Startup.h"

#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "app/MainMenuBar.h"
#include "platform/Exceptions.h"
#include "platform/ui/UiServices.h"

#include <QPointer>
#include <QTextStream>
#include <QWidget>
#include <memory>

namespace Startup {

namespace {

void UnhandledException(const QString& message) {
    QTextStream(stderr) << "Vantrel stopped: " << message << Qt::endl;
    // The message box needs the application object; when creating it failed, stderr alone carries
    // the message.
    if (QCoreApplication::instance()) ui::services().messageBox(QStringLiteral("Error: ") + message);
}

QList<QPointer<QWidget>> topLevelWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) windows << widget;
    return windows;
}

}  // namespace

void InitFileTypes() { FileTypeGroup1::Initialize(); }

App* NewAppInstance(int& argc, char** argv) {
    auto* app = new App(argc, argv);
    app->_x_SetVersionData(1, 4, 0, 0, 3, QStringLiteral("Tessaly Software"), QStringLiteral("1.4.0.0"), QString());
    app->setApplicationName(QStringLiteral("Vantrel"));
    app->setOrganizationName(QStringLiteral("Tessaly Software"));
    app->MenuBar = MainMenuBar::instance();
    return app;
}

App* EarlyStartup(int& argc, char** argv) {
    // File types are initialized before the App exists.
    InitFileTypes();
    return NewAppInstance(argc, argv);
}

int Main(int& argc, char** argv, const MainWindowAccess& mainWindow) {
    std::unique_ptr<App> app;
    try {
        app.reset(EarlyStartup(argc, argv));
        app->setMainWindowName = mainWindow.setName;
        app->Event_Opening();
        mainWindow.makeDefaultView();
        const int code = app->exec();
        // Windows go before the application object; their children go with them.
        for (const QPointer<QWidget>& window : topLevelWindows())
            if (window && !window->parent()) delete window.data();
        return code;
    } catch (const VantrelException& e) {
        UnhandledException(e.Message());
    } catch (const std::exception& e) {
        UnhandledException(QString::fromUtf8(e.what()));
    }
    return 1;
}

}  // namespace Startup
