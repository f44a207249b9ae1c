#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/Bindable.h"
#include "formbind/SearchControl.h"
#include "platform/db/PreparedStatement.h"

#include <exception>

#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace FormBind {

// The search box of a table connection: every change of its text refills the
// results list with the rows whose text columns begin with the text, or whose
// number columns equal, exceed or undercut it, or lie in a range "a...b".
class SearchField : public QLineEdit, public Bindable, public SearchControl {
    Q_OBJECT
public:
    explicit SearchField(QWidget* parent = nullptr);

    QString Table;
    QPointer<TableConnection> Connector;
    bool ShowAllRowsByDefault = false;
    QString Columns;
    // The search syntax in words, kept for the owner: the field does not show it, and nothing reads it.
    QString ToolTipMessage = QStringLiteral(
        "Text values are found that begin with the text you enter. For numeric values you can use >, < or to "
        "search for a range, separate the two numbers with three periods. For example, 10...50.");
    QString HintPrefix = QStringLiteral("Search");

    // Events the owner answers.
    std::function<bool(const QString& key)> KeyDown;  // true keeps the key out of the text
    std::function<QString(int code)> Error;           // the text to show; empty shows nothing

    void Bind(const TableConnections& connections) override;
    void Search() override;
    void UpdateHint() override;
    QObject* searchObject() override { return this; }
    bool ShowsAllRowsByDefault() const override { return ShowAllRowsByDefault; }

    // Whether a typed key is kept out of the text: the operator and range syntax guard, then the owner.
    bool Event_KeyDown(const QString& key);

    // The statement the last search of a text prepared, with its values bound.
    PreparedStatement* preparedStatement() const;

signals:
    void TextChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Event_TextChanged();
    // A read that failed after it started, its rows or a column the list shows missing, is told like a
    // failed statement; a failure none of ours is thrown on to the handler boundary it is heard in.
    void reportReadFailure(const std::exception_ptr& failure);
    // Beeps, and tells which of the connection and its list is missing, if one is.
    void reportMissingObject();
    QStringList ColumnsToQuery() const;
    void reportError(int code, const QString& message);
    static QString CleanUpCommas(const QString& text);
};

}  // namespace FormBind
