/*
 * A search box bound to one table connection. Each text change is handed to the connection, which
 * searches at once or once the form's unsaved changes allow it. Search has the connection's list
 * search empty the results list and refill it from a query over the chosen columns, and read
 * failures come back through a callback as reported errors. Keys that would mix a range with a
 * comparison are refused with a beep. Bind must choose a connection first: with no Connector,
 * typing searches nothing and Search only reports the missing object.
 */
#include "formbind/controls/SearchField.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/ConnectionChoice.h"
#include "formbind/ErrorRule.h"
#include "formbind/ResultsList.h"
#include "platform/db/PreparedStatement.h"
#include "platform/Exceptions.h"
#include "platform/ui/UiServices.h"

#include <QKeyEvent>

namespace FormBind {

SearchField::SearchField(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
    connect(this, &QLineEdit::textChanged, this, ui::guarded(this, &SearchField::Event_TextChanged));
}

void SearchField::Bind(const TableConnections& connections) {
    // A field already bound keeps its connection, so later binding passes change nothing.
    if (Connector) return;
    TableConnection* connection = ChooseConnection(Table, connections);
    // An empty Table takes the chosen connection's table.
    if (Table.isEmpty()) Table = connection->Table;
    Connector = connection;
    connection->BindSearchField(this);
}

void SearchField::Event_TextChanged() {
    // The connection searches, at once or, while the form holds unsaved changes, once it is let to.
    if (Connector) Connector->SearchTextChanged(*this);
    emit TextChanged();
}

bool SearchField::Event_KeyDown(const QString& key) {
    const QString current = text();
    const bool comparison = current.startsWith(QLatin1Char('>')) || current.startsWith(QLatin1Char('<'));
    // A comparison sign typed into a text holding a ".." range is refused, and so is a dot typed
    // when a text starting with ">" or "<" already holds one: with ">1.5", typing "." beeps and is
    // kept out.
    if (((key == QLatin1String(">") || key == QLatin1String("<")) && current.contains(QLatin1String(".."))) ||
        (key == QLatin1String(".") && current.contains(QLatin1Char('.')) && comparison)) {
        ui::services().beep();
        return true;
    }
    // A key not refused goes to the owner's KeyDown handler, and its true result keeps the key out
    // too.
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
    // The connection owns the read: it empties the list, runs the query and fills the list.
    try {
        const QString searchText = text();
        // Empty text queries no columns. The callback holds a QPointer, so a field destroyed
        // before the read ends is not touched.
        Connector->listSearch().start(searchText.isEmpty() ? QStringList() : ColumnsToQuery(), searchText,
                                      [field = QPointer<SearchField>(this)](const std::exception_ptr& failure) {
                                          if (field) field->reportReadFailure(failure);
                                      });
    } catch (const DatabaseException& e) {
        reportError(0, QStringLiteral("Database Error: ") + e.Message());
    } catch (const NilObjectException&) {
        // An object missing further down: the query builder's, or the list's while it takes the first rows.
        reportMissingObject();
    }
}

void SearchField::reportReadFailure(const std::exception_ptr& failure) {
    // Only VantrelException failures are reported; a failure of another type propagates from here.
    try {
        std::rethrow_exception(failure);
    } catch (const VantrelException& e) {
        reportError(0, QStringLiteral("Database Error: ") + e.Message());
    }
}

PreparedStatement* SearchField::preparedStatement() const {
    return Connector ? Connector->listSearch().statement() : nullptr;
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

QStringList SearchField::ColumnsToQuery() const {
    QString columns = Columns;
    if (columns.isEmpty()) {
        // With no Columns of its own, the field searches the list's shown columns. With no list it
        // throws NilObjectException, which Search turns into the missing-object report.
        if (!Connector || !Connector->BoundQueryRowsListBox()) throw NilObjectException();
        columns = Connector->BoundQueryRowsListBox()->ShownColumns();
    }
    // Spaces go first: "Name, City" splits into "Name" and "City".
    columns.remove(QLatin1Char(' '));
    return columns.split(QLatin1Char(','));
}

// With neither Columns nor a bound list, the placeholder stays as it was.
void SearchField::UpdateHint() {
    if (!Columns.isEmpty()) {
        setPlaceholderText(HintPrefix + QStringLiteral(": ") + CleanUpCommas(Columns));
    } else if (Connector && Connector->BoundQueryRowsListBox()) {
        setPlaceholderText(HintPrefix + QStringLiteral(": ") +
                           CleanUpCommas(Connector->BoundQueryRowsListBox()->ShownColumns()));
    }
}

QString SearchField::CleanUpCommas(const QString& text) {
    // Gives every comma one following space: "Name ,City" becomes "Name, City".
    QString cleaned = text;
    cleaned.remove(QLatin1Char(' '));
    return cleaned.replace(QLatin1Char(','), QStringLiteral(", "));
}

}  // namespace FormBind
