#pragma once

#include "app/MainMenuBar.h"
#include "platform/ui/GuardedApplication.h"

#include <QPointer>
#include <QString>
#include <functional>


// The application object: the user's display name, the version data, and the
// opening work that provisions the data folder and reads the settings file.
class App : public GuardedApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);

    // The running application object; throws when there is none or it is not an App.
    static App& instance();

    QString myName;

    // Version data, as start-up records it. The About window reads the three numbers;
    // the rest is kept for callers and nothing reads it.
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    int NonReleaseVersion = 0;
    int StageCode = 0;
    QString LongVersion;
    QString Version;
    QString Description;
    void _x_SetVersionData(int major, int minor, int bug, int nonRelease, int stage, const QString& longVersion,
                           const QString& shortVersion, const QString& packageInfo);

    QPointer<MainMenuBar> MenuBar;

    // The main window lies in a layer above the shell; start-up hands the shell
    // the way to put a name into the main window's name field.
    std::function<void(const QString&)> setMainWindowName;

    // Provisions the data folder and database, then reads the settings file.
    void Event_Opening();

private:
    friend struct AppPrivateAccess;  // lets the tests reach the private members below

    bool IsEventImplemented(const QString& name) const;  // nothing calls it: App declares no events
    // Deletes readings older than five years from the table Readings and compacts the
    // database. Kept as the application has always had it; nothing calls it.
    bool DeleteOldRecords();
};
