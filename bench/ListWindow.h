#pragma once

#include "bench/UserWait.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <functional>

namespace FormBind {
class NumberField;
class QueryRowsListBox;
class SearchField;
class TableConnection;
}  // namespace FormBind

namespace bench {

// The readings part of the main window, bound as the window binds it: the
// results list (date, amount, measurement type), the search field over the
// columns the window searches, and two entry controls; shown offscreen, once
// it has opened and listed every reading.
class ListWindow {
public:
    explicit ListWindow(const QString& file);

    // One key typed into the search field ("\b" is Backspace), until every row found is listed.
    UserWait::Result type(QChar key);
    // The field's empty search, as the refresh button runs it: every reading listed.
    UserWait::Result refresh();
    // The same, left to go on filling from the event loop.
    void startRefresh();
    // A click on a column's header: until the rows stand sorted (`doneMs`) and until the list is
    // painted with them (`firstShownMs`), the longest pause taking the paint in.
    UserWait::Result clickHeader(int column);

    // The statement the list's rows came from last, with its values as bound.
    struct Query {
        QByteArray sql;
        QVariantList values;
    };
    Query lastQuery() const;

    QWidget window;
    FormBind::TableConnection* connection;
    FormBind::QueryRowsListBox* list;
    FormBind::SearchField* search;
    FormBind::NumberField* amount;

private:
    // Runs `start` from the event loop, then waits until the list has all its rows.
    UserWait::Result fill(const std::function<void()>& start);
    UserWait wait_;
};

}  // namespace bench
