#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary HOME with an empty Documents folder, and a temporary resources
// folder holding copies of the built template database and pictures. Restores
// HOME and the resources folder when it goes.
class TempHome {
public:
    TempHome();
    ~TempHome();

    QString home() const { return home_.path(); }
    QString documents() const;
    QString resources() const { return resources_.path(); }
    QString dataFolder() const;
    QString dataFile() const;
    QString settingsFile() const;

    // Creates Documents/Vantrel with a copy of the template database.
    void provisionDataFile() const;
    void writeSettings(const QByteArray& content) const;

    static QByteArray readFile(const QString& path);
    // Tells whether the file now holds exactly `content`.
    static bool writeFile(const QString& path, const QByteArray& content);
    static QString builtResources();

private:
    QTemporaryDir home_;
    QTemporaryDir resources_;
    QByteArray oldHome_;
};
