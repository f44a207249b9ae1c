#pragma once

#include <QString>

// Where the user's data lives: the folder "Vantrel" in the Documents folder,
// holding the readings database and the settings file. Every part of the
// program forms these paths here.
namespace DataLocation {

QString documentsFolder();
QString dataFolder();    // Documents/Vantrel
QString dataFile();      // Documents/Vantrel/Vantrel.sqlite
QString settingsFile();  // Documents/Vantrel/Vantrel.dta
QString templateFile();  // resources/Vantrel.sqlite

}  // namespace DataLocation
