#pragma once

#include "tests/support/RecordingUiServices.h"
#include "tests/support/TempHome.h"
#include "windows/main/Window1.h"

#include <QDir>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

// Lets test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{' << texts.join("\", \"").toStdString() << '}';
}

// A temporary HOME whose data file holds a few readings, the recording UI
// services, and the real main window opened over them.
class MainWindowFixture : public ::testing::Test {
protected:
    struct Reading {
        QString dateTime;
        double amount;
        QString measureType;
        QString activity;
        QString intensity;
        QString comment;
    };
    static const QList<Reading>& sampleReadings();

    void SetUp() override;
    void TearDown() override;

    // Stores the readings, opens the main window and waits until its list is filled.
    Window1* open(const QList<Reading>& readings = sampleReadings());
    void addReadings(const QList<Reading>& readings) const;
    qint64 storedCount(const QString& file) const;
    // The text the data file holds in that column of the reading taken at `dateTime`.
    QString storedText(const QString& column, const QString& dateTime) const;

    // The list's rows, one text per row: "datetime | amount | measuretype".
    static QStringList listRows(Window1* window);
    // Presses the editing button's segment with that caption ("Delete", "New", "Undo", "Edit"/"Done").
    static void press(Window1* window, const QString& caption);
    // Presses New and enters a reading of 42 laps swimming, high, on 2026-04-01 06:30.
    static void enterNewReading(Window1* window);
    // A left-button press and release at a point of the widget, as the mouse gives them.
    static void click(QWidget* widget, QPoint at);
    // A key pressed and released in the widget, as the keyboard gives them.
    static void typeKey(QWidget* widget, Qt::Key key, const QString& text);
    // Clicks the middle of a list row.
    static void clickListRow(Window1* window, int row);
    static QWidget* content(Window1* window) { return window->centralWidget(); }
    // A control's rectangle in content-area coordinates.
    static QRect contentRect(Window1* window, const char* name);
    // Part-made files a backup leaves in a folder beside its target.
    static QStringList leftovers(const QString& folder) {
        return QDir(folder).entryList({".*.part-*", "*-journal"}, QDir::Files | QDir::Hidden);
    }
    template <typename Control = QWidget>
    static Control* find(Window1* window, const char* name) {
        return window->findChild<Control*>(QLatin1String(name));
    }

    TempHome home;
    ScopedRecordingUi ui;
};
