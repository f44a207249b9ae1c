#include "formbind/controls/SearchField.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/ConnectionChoice.h"
#include "formbind/ErrorRule.h"
#include "formbind/ResultsList.h"
#include "formbind/search/SearchDialect.h"
#include "formbind/search/SearchQuery.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/RowRead.h"
#include "platform/Exceptions.h"
#include "platform/ui/UiServices.h"

#include <QKeyEvent>

namespace FormBind {

SearchField::SearchField(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
    connect(this, &QLineEdit::textChanged, this, ui::guarded(this, &SearchField::Event_TextChanged));
}

void SearchField::Bind(const TableConnections& connections) {
    if (Connector) return;
    TableConnection* connection = ChooseConnection(Table, connections);
    if (Table.isEmpty()) Table = connection->Table;
    Connector = connection;
    connection->BindSearchField(this);
}

void SearchField::Event_TextChanged() {
    if (Connector) Search();
    emit TextChanged();
}

bool SearchField::Event_KeyDown(const QString& key) {
    const QString current = text();
    const bool comparison = current.startsWith(QLatin1Char('>')) || current.startsWith(QLatin1Char('<'));
    if (((key == QLatin1String(">") || key == QLatin1String("<")) && current.contains(QLatin1String(".."))) ||
        (key == QLatin1String(".") && current.contains(QLatin1Char('.')) && comparison)) {
        ui::services().beep();
        return true;
    }
    return KeyDown ? KeyDown(key) : false;
}

void SearchField::keyPressEvent(QKeyEvent* event) {
    // Keys that type something, Backspace and Return included; shortcuts belong to the editor.
    const bool typed = !event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    // A key whose handling fails is kept out of the text, like a refused one.
    bool keptOut = typed;
    if (typed) ui::atHandlerBoundary([&] { keptOut = Event_KeyDown(event->text()); });
    if (keptOut) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SearchField::Search() {
    if (!Connector || !Connector->BoundQueryRowsListBox()) return reportMissingObject();
    // The list is emptied before the query runs: a search whose query fails leaves it empty.
    Connector->BoundQueryRowsListBox()->RemoveAllRows();
    try {
        if (!startReading(text())) reportMissingObject();
    } catch (const DatabaseException& e) {
        reportError(0, QStringLiteral("Database Error: ") + e.Message());
    } catch (const NilObjectException&) {
        // An object missing further down: the query builder's, or the list's while it takes the first rows.
        reportMissingObject();
    }
}

bool SearchField::startReading(const QString& searchText) {
    if (!Connector->Connection) return false;
    if (!searchText.isEmpty()) {
        PrepareSearch(searchText);
        if (!ps) return false;
    }
    const RowRead::MakePacker makePacker = [this] {
        ResultsList* list = Connector ? Connector->BoundQueryRowsListBox() : nullptr;
        if (!list) throw NilObjectException(QStringLiteral("The search has no results list to fill."));
        return list->rowPacker();
    };
    Database& database = *Connector->Connection;
    std::unique_ptr<RowRead> read = searchText.isEmpty()
                                        ? RowRead::start(database, SearchQuery::EveryRow(Table), {}, makePacker)
                                        : RowRead::start(database, ps->SQL(), ps->boundValues(), makePacker);
    ResultsList* list = Connector->BoundQueryRowsListBox();
    if (!list) return false;
    // A read that fails later, its rows or a column the list shows missing, is told like a failed statement.
    Connector->listRows().start(std::move(read), *list, [field = QPointer<SearchField>(this)](const QString& why) {
        if (field) field->reportError(0, QStringLiteral("Database Error: ") + why);
    });
    return true;
}

void SearchField::reportMissingObject() {
    ui::services().beep();
    if (!Connector)
        reportError(1, QStringLiteral("The Connector is nil."));
    else if (!Connector->BoundQueryRowsListBox())
        reportError(2, QStringLiteral("The BoundQueryRowsListBox is nil."));
}

void SearchField::reportError(int code, const QString& message) {
    ReportError(Error, code, message);
}

void SearchField::PrepareSearch(const QString& searchText) {
    const QStringList names = ColumnsToQuery();
    if (!Connector->Connection) throw NilObjectException();
    const std::optional<SearchDialect> dialect = SearchDialect::of(*Connector->Connection);
    // An unknown kind of database is an error, never the results of an earlier search.
    if (!dialect) throw DatabaseException(0, QStringLiteral("Searching is not supported on this kind of database."));
    QVector<SearchColumn> columns;
    for (const QString& name : names) columns << SearchColumn{name, Connector->TableColumnType(name)};
    ps = SearchQuery(Table, columns, searchText, *dialect).PrepareOn(*Connector->Connection);
}

QStringList SearchField::ColumnsToQuery() const {
    QString columns = Columns;
    if (columns.isEmpty()) {
        if (!Connector || !Connector->BoundQueryRowsListBox()) throw NilObjectException();
        columns = Connector->BoundQueryRowsListBox()->ShownColumns();
    }
    columns.remove(QLatin1Char(' '));
    return columns.split(QLatin1Char(','));
}

void SearchField::UpdateHint() {
    if (!Columns.isEmpty()) {
        setPlaceholderText(HintPrefix + QStringLiteral(": ") + CleanUpCommas(Columns));
    } else if (Connector && Connector->BoundQueryRowsListBox()) {
        setPlaceholderText(HintPrefix + QStringLiteral(": ") +
                           CleanUpCommas(Connector->BoundQueryRowsListBox()->ShownColumns()));
    }
}

QString SearchField::CleanUpCommas(const QString& text) {
    QString cleaned = text;
    cleaned.remove(QLatin1Char(' '));
    return cleaned.replace(QLatin1Char(','), QStringLiteral(", "));
}

}  // namespace FormBind
