#pragma once

#include "formbind/connection/EditSession.h"
#include "formbind/connection/FormLook.h"
#include "formbind/connection/TableSchema.h"
#include "formbind/ControlValue.h"
#include "platform/db/RowSet.h"
#include "platform/ui/PictureCache.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class QWidget;

namespace FormBind {

class BindableWithData;

// The entry controls bound to a table connection, in binding order: showing a row in
// them or clearing them, making them editable or read-only, reading their values into a
// row, and telling whether they differ from the row shown.
class EntryControls {
public:
    // An entry control and the column (lower case) it shows; `entry` is the same
    // control, valid while `control` is.
    struct BoundControl {
        QPointer<QWidget> control;
        QString Column;
        BindableWithData* entry = nullptr;
        // The column as the control names it, which finds it in a row and in the table (NameMatch):
        // a table may hold two columns whose names differ only in case.
        QString written;
        // What the control read right after the shown row was put in it, or after it was emptied
        // for a new row. The user set a value only when the control reads otherwise; until then the
        // column stays as stored, even where the control spells the value its own way (a date's
        // offset, a fraction of a second), and a new row leaves a column the database counts to it.
        ControlValue shown;
        // The type code of the shown row's column, by which the control read `shown`: the save's read,
        // the comparison and the write take the kind from here, so that an untouched value reads
        // as it did when shown. 0 while no row is shown, or the row lacks the column.
        int shownType = 0;
        // The user's value was kept over a value another program stored meanwhile: it is the user's
        // to store, whatever it reads, until the row is shown afresh.
        bool keptOverStored = false;
    };

    // The owner's error event of the connection, read each time a failure is reported, and the
    // connection's table.
    EntryControls(const std::function<QString(int code)>& error, TableSchema& schema);

    void BindEntryControl(QWidget* control, const QString& column);
    const QVector<BoundControl>& bound() const { return BoundControls; }
    QWidget* firstInTabOrder() const { return firstFormBindDesktopControlInTabOrder; }
    void setFirstInTabOrder(QWidget* control) { firstFormBindDesktopControlInTabOrder = control; }
    void SetFocusToFirstControl();

    // A stored value that its control cannot show: the column as the table names it, and the stored text.
    struct UnshownValue {
        QString column;
        QString storedText;
    };
    // Shows the row's values, or empty controls for no row. Whether they can be edited is the look's.
    void show(RowSet* row);
    // The row's values that the controls showing them as stored cannot show.
    QVector<UnshownValue> unshownValues(RowSet* row) const;
    // The columns the controls show as texts as stored, as the table names them, whose stored bytes
    // (a text's or a blob's) are not UTF-8: a control shows each such run of bytes as a replacement
    // character.
    QStringList notUtf8Texts(RowSet* row) const;
    // Off (every control disabled, text controls too), read-only (text controls read-only, every
    // other control disabled) or editable; a generated column's control is never editable: the
    // database computes its value. Applied to each control only when it changes.
    void setLook(FormLook::Controls look);

    bool mandatoryValuesPresent();
    // Whether every control holds a value its column can take; the first that does not is reported.
    bool valuesStorable();
    // The controls' values into the row. A shown row gets only the values the user set; a new row
    // gets every control's value but those of a column the database counts (a sequence, identity or
    // AUTO_INCREMENT) that the user left as emptied, which the database then gives the row. Neither
    // gets a generated column's value.
    void writeInto(ColumnValues& row, bool onlySetValues);
    // Whether the user set a value in any control since the session's row was shown. A control whose
    // column the row lacks is told of, unless `quietly`.
    enum class Telling { Told, Quietly };
    bool differFrom(const EditSession& session, Telling telling = Telling::Told);
    // Whether the user set a value in any control since they were emptied for a new row.
    bool anySet() const;
    // Another program stored `row` since the row was shown, changing the columns
    // `changed`: each control the user left shows the row's value; each the user set keeps its value,
    // from now on set against `row`. Gives the columns of `changed` the user set too.
    QStringList takeStoredNow(RowSet& row, const QStringList& changed);

private:
    void reportError(int code, const QString& builtInText);
    // The type of a column for a control that asks it while its value is read for a save.
    int columnType(const QString& column);
    void SetEntryControlState(const BoundControl& bound, FormLook::Controls look);
    // Whether the control's column takes the value a save writes for it, as the user left it.
    bool writes(const BoundControl& bound, const ControlValue& value, bool onlySetValues);
    void SetControlValue(const BoundControl& bound, RowSet* row);
    // Shows the row's value in the control, or clears it for no row, and keeps what it reads then,
    // and by which kind of column.
    void showIn(BoundControl& bound, RowSet* row);
    // What the control reads now, by the kind of the shown row's column.
    static ControlValue readNow(const BoundControl& bound);
    static bool sameControlValue(const ControlValue& now, const ControlValue& shown);
    // Whether the control shows its column as stored: the user has set no value in it.
    static bool showsStoredValue(const BoundControl& bound);
    QWidget* ControlForColumnDesktop(const QString& column) const;  // nothing calls it
    void SetColumnValue(ColumnValues& row, const QString& column, const QVariant& value);
    void SetColumnPicture(ColumnValues& row, const QString& column, const Picture& picture);
    // Whether the user set a value in the control: it reads `now` otherwise than right after the row
    // was shown. The one rule for what a save writes, for Undo and for the unsaved-changes question.
    static bool ColumnValueChanged(const BoundControl& bound, const ControlValue& now);
    // Whether the picture a control holds `now` is the one it was `shown` with, as the column keeps it.
    static bool ArePicturesIdentical(const Picture& now, const Picture& shown);

    const std::function<QString(int code)>& error_;
    TableSchema& schema_;
    QVector<BoundControl> BoundControls;
    QPointer<QWidget> firstFormBindDesktopControlInTabOrder;
    // The look the controls were given last; a control bound later takes it too.
    std::optional<FormLook::Controls> look_;
};

}  // namespace FormBind
