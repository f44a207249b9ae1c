#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/Bindable.h"
#include "formbind/SearchControl.h"
#include "platform/db/PreparedStatement.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>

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

    // The statement the last search prepared, with its values bound.
    PreparedStatement* preparedStatement() const { return ps.get(); }

signals:
    void TextChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Event_TextChanged();
    // Builds the search's statement for a typed text and prepares it, its values bound, as ps.
    void PrepareSearch(const QString& searchText);
    // Has the connection read the rows the text finds into its list; false when an object it needs is missing.
    bool startReading(const QString& searchText);
    // Beeps, and tells which of the connection and its list is missing, if one is.
    void reportMissingObject();
    QStringList ColumnsToQuery() const;
    void reportError(int code, const QString& message);
    static QString CleanUpCommas(const QString& text);

    std::unique_ptr<PreparedStatement> ps;
};

}  // namespace FormBind
