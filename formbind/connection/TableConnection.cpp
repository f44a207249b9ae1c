// Construction, connection, opening and binding of a table connection.
#include "formbind/connection/TableConnection.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/BindableWithData.h"
#include "formbind/ErrorRule.h"
#include "platform/db/ServerEngines.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMetaProperty>
#include <QTimer>

namespace FormBind {

// The constructor borrows a shared database first, then arms two single-shot timers. Opening fires
// 100 ms later, after the creating window has bound and configured the connection. The held search
// timer is created idle, and long waits of the database work are forwarded.
TableConnection::TableConnection(QObject* parent) : QObject(parent) {
    // When a table connection on the application object already holds a database, connectNew
    // returns true at once and no second database is created.
    Connection = ExistingDBConnection();
    // The window that creates the connection binds and configures it first; the opening follows.
    opening_ = new QTimer(this);
    opening_->setSingleShot(true);
    connect(opening_, &QTimer::timeout, this, ui::guarded(this, &TableConnection::FireOpeningEvent));
    opening_->start(100);
    // Nothing starts this timer here; each start runs searchAfterTyping once, through ui::guarded.
    heldSearch_ = new QTimer(this);
    heldSearch_->setSingleShot(true);
    connect(heldSearch_, &QTimer::timeout, this, ui::guarded(this, &TableConnection::searchAfterTyping));
    connect(&databaseWork_, &ResponsiveWait::longWait, this, &TableConnection::DatabaseWaitChanged);
}

TableConnection::~TableConnection() = default;

void TableConnection::reportError(int code, const QString& builtInText) {
    ReportError(Error, code, builtInText);
}

// --- Connection and opening -----------------------------------

std::shared_ptr<Database> TableConnection::ExistingDBConnection() const {
    QObject* app = QCoreApplication::instance();
    // Without an application object there is nothing to share, so the connection stays empty until
    // a Connected call.
    if (!app) return nullptr;
    // The application object may hold a table connection whose database this one shares.
    auto lend = [](const QVariant& value, bool* found) -> std::shared_ptr<Database> {
        auto* object = value.value<QObject*>();
        auto* other = qobject_cast<TableConnection*>(object);
        *found = other != nullptr;
        return other ? other->Connection : nullptr;
    };
    const QMetaObject* meta = app->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QMetaObject* type = property.metaType().metaObject();
        // Declared properties are filtered by their declared type, which must be TableConnection
        // or a subclass, before any value is read.
        if (!type || !type->inherits(&TableConnection::staticMetaObject)) continue;
        bool found = false;
        auto connection = lend(property.read(app), &found);
        if (found) return connection;
    }
    // Dynamic properties have no declared type, so each value is cast and tested instead.
    for (const QByteArray& name : app->dynamicPropertyNames()) {
        bool found = false;
        auto connection = lend(app->property(name.constData()), &found);
        if (found) return connection;
    }
    return nullptr;
}

void TableConnection::FireOpeningEvent() {
    // It comes a little later while the gate says to wait.
    if (admit(Arrival::Opening) == Admission::Wait) return opening_->start();
    // Controls are bound before the search field's hint is updated and before any first search, so
    // the list and entries are bound when rows arrive.
    if (QWidget* window = ParentWindow()) BindAllControls(window);
    if (SearchField) {
        SearchField->UpdateHint();
        if (SearchField->ShowsAllRowsByDefault()) SearchField->Search();
    }
    emit Opening();
}

bool TableConnection::connectNew(const std::function<std::shared_ptr<Database>()>& create) {
    // Once connected, create is never called again, so both Connected overloads return true at
    // once.
    if (Connection) return true;
    std::shared_ptr<Database> database;
    try {
        database = create();
    } catch (const DatabaseException&) {
        reportError(3, QStringLiteral("Error: No connection to the database could be made."));
        return false;
    }
    // A null database is a programming fault, thrown rather than returned as false.
    if (!database) throw NilObjectException(QStringLiteral("There is no database class for this server."));
    try {
        database->Connect();
    } catch (const DatabaseException&) {
        // A failed connect keeps nothing half-made: the next call tries again.
        return false;
    }
    // Connection is set only after Connect succeeded, so a failed attempt leaves it empty.
    Connection = database;
    return true;
}

bool TableConnection::Connected(const QString& file) {
    // An empty file name with no connection answers false without trying anything.
    if (Connection || file.isEmpty()) return bool(Connection);
    return connectNew([&] {
        auto database = std::make_shared<SQLiteDatabase>();
        database->setDatabaseFile(file);
        return database;
    });
}

bool TableConnection::Connected(DatabaseServer server, const QString& host, int port, const QString& databaseName,
                                const QString& userName, const QString& password) {
    return connectNew([&]() -> std::shared_ptr<Database> {
        // The engines are added by whoever links them; without one there is no class to make.
        const QString className = server == MySQL        ? QStringLiteral("MySQLCommunityServer")
                                  : server == PostgreSQL ? QStringLiteral("PostgreSQLDatabase")
                                                         : QString();
        std::shared_ptr<ServerDatabase> database = ServerEngines::create(className);
        if (!database) return nullptr;
        database->setHost(host);
        database->setPort(port);
        database->setDatabaseName(databaseName);
        database->setUserName(userName);
        database->setPassword(password);
        return database;
    });
}

// --- Table metadata ------------------------------------------------------------

QString TableConnection::PrimaryKeyColumn() { return schema_.PrimaryKeyColumn(); }

QStringList TableConnection::PrimaryKeyColumns() { return schema_.PrimaryKeyColumns(); }

int TableConnection::TableColumnType(const QString& column) { return schema_.TableColumnType(column); }

// --- Binding -------------------------------------------------------------------

void TableConnection::BindAllControls(QWidget* window) {
    // The check comes before any control is touched, so an unset Table binds nothing.
    if (Table.isEmpty())
        throw DatabaseException(0, QStringLiteral("The Table property for an instance of FormBind.Connector cannot be nil."));
    // Every table connection in the window is handed to each control, so a control can pick the
    // one it belongs to.
    const TableConnections connections = window->findChildren<TableConnection*>();
    // The lowest FirstFocusTabIndex wins the first tab place. With indexes 3 then 1 met in that
    // order, setFirstInTabOrder runs twice and the control at 1 stays; an index of 100000 or above
    // is never chosen.
    int lowestTabIndex = 100000;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // BindableWithData is tested first, and the else keeps a control matching both casts from
        // being bound twice.
        if (auto* entry = dynamic_cast<BindableWithData*>(control)) {
            entry->Bind(connections);
            const std::optional<int> tabIndex = entry->FirstFocusTabIndex();
            if (tabIndex && *tabIndex < lowestTabIndex) {
                lowestTabIndex = *tabIndex;
                controls_.setFirstInTabOrder(control);
            }
        } else if (auto* bindable = dynamic_cast<Bindable*>(control)) {
            bindable->Bind(connections);
        }
    }
}

void TableConnection::BindEntryControl(QWidget* control, const QString& column) {
    controls_.BindEntryControl(control, column);
}

QWidget* TableConnection::ParentWindow() const {
    // Non-widget parents are skipped; the first widget ancestor gives its top-level window.
    for (QObject* holder = parent(); holder; holder = holder->parent())
        if (auto* widget = qobject_cast<QWidget*>(holder)) return widget->window();
    return nullptr;
}

void TableConnection::bindParentWindow() {
    if (QWidget* window = ParentWindow()) BindAllControls(window);
}

void TableConnection::BindListBoxControl(ResultsList* list) {
    // A null list gives an empty guard, so HasBoundListBox answers false and RowWithPrimaryKey
    // gives -1.
    BoundListBoxControl = GuardedRef<ResultsList>(list, list ? list->listObject() : nullptr);
}

void TableConnection::BindListBoxColumn(ResultsList* list, int column, const QString& name) {
    // The tag is stored in lower case, the case the controls give their column names.
    list->setColumnTagAt(column, name.toLower());
}

void TableConnection::BindSearchField(SearchControl* field) {
    SearchField = GuardedRef<SearchControl>(field, field ? field->searchObject() : nullptr);
}

ResultsList* TableConnection::BoundQueryRowsListBox() const { return BoundListBoxControl.get(); }

bool TableConnection::HasBoundListBox() const { return bool(BoundListBoxControl); }

int TableConnection::RowWithPrimaryKey() const {
    // No row, or a new row, is in no list row: the list shows a new row only once it is filled again.
    if (!BoundListBoxControl || !session_.primaryKeyValue().isValid()) return -1;
    // The current key is looked up among the list's row tags.
    return BoundListBoxControl->RowWithTag(session_.primaryKeyValue());
}

// --- Command buttons ----------------------------------------------------------

void TableConnection::BindEditButton(QWidget* button) { buttons_.bind(CommandButtons::Edit, button); }
void TableConnection::BindEditButton(QAction* button) { buttons_.bind(CommandButtons::Edit, button); }
void TableConnection::BindUndoButton(QWidget* button) { buttons_.bind(CommandButtons::Undo, button); }
void TableConnection::BindUndoButton(QAction* button) { buttons_.bind(CommandButtons::Undo, button); }
void TableConnection::BindDeleteButton(QWidget* button) { buttons_.bind(CommandButtons::Delete, button); }
void TableConnection::BindDeleteButton(QAction* button) { buttons_.bind(CommandButtons::Delete, button); }
void TableConnection::BindNewButton(QAbstractButton* button) {
    // The cast selects the QWidget overload of bind for a push button.
    buttons_.bind(CommandButtons::New, static_cast<QWidget*>(button));
}
// A control bound now shows what the form offers at once.
void TableConnection::BindToolbar(CommandControl* toolbar) {
    buttons_.BindToolbar(toolbar);
    showLook();
}
void TableConnection::BindEditingButton(CommandControl* button) {
    buttons_.BindEditingButton(button);
    showLook();
}

}  // namespace FormBind
