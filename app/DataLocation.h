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

// Whether something other than a folder stands where the data folder should be: a file of the
// user's, which Vantrel leaves as it is.
bool dataFolderTaken();

}  // namespace DataLocation
