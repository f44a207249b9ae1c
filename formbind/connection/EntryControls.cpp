#include "formbind/connection/EntryControls.h"

#include "formbind/BindableWithData.h"
#include "formbind/ErrorRule.h"
#include "formbind/FormBind.h"
#include "platform/db/ColumnTypes.h"
#include "platform/Exceptions.h"
#include "platform/StoredPicture.h"

#include <QWidget>
#include <cmath>

namespace FormBind {

EntryControls::EntryControls(const std::function<QString(int code)>& error, TableSchema& schema)
    : error_(error), schema_(schema) {}

void EntryControls::reportError(int code, const QString& builtInText) { ReportError(error_, code, builtInText); }

void EntryControls::BindEntryControl(QWidget* control, const QString& column) {
    auto* entry = dynamic_cast<BindableWithData*>(control);
    if (!entry) throw NilObjectException(QStringLiteral("%1 is no bound entry control.").arg(control->objectName()));
    const QString written = column.isEmpty() ? control->objectName() : column;
    BoundControls << BoundControl{control, written.toLower(), entry, written};
    if (look_) SetEntryControlState(BoundControls.constLast(), *look_);
}

void EntryControls::SetFocusToFirstControl() {
    if (firstFormBindDesktopControlInTabOrder) firstFormBindDesktopControlInTabOrder->setFocus();
}

// --- Showing a row or none --------------------------------------------------------

void EntryControls::show(RowSet* row) {
    for (BoundControl& bound : BoundControls)
        if (bound.control) showIn(bound, row);
}

// Told of only where the form shows the stored value: a value the user set replaces it anyway, and
// a kept edit says so.
QVector<EntryControls::UnshownValue> EntryControls::unshownValues(RowSet* row) const {
    QVector<UnshownValue> unshown;
    if (!row) return unshown;
    for (const BoundControl& bound : BoundControls) {
        const QString stored = bound.control ? bound.entry->UnshownStoredText() : QString();
        const int index = row->IndexOfColumn(bound.written);
        if (stored.isEmpty() || index < 0 || !showsStoredValue(bound)) continue;
        unshown << UnshownValue{row->ColumnName(index), stored};
    }
    return unshown;
}

QStringList EntryControls::notUtf8Texts(RowSet* row) const {
    QStringList columns;
    if (!row || row->AfterLastRow()) return columns;
    for (const BoundControl& bound : BoundControls) {
        // A picture reads its column's bytes as a picture, not as a text.
        const int index = bound.control && bound.entry->ShowsValueAsText() ? row->IndexOfColumn(bound.written) : -1;
        if (index < 0 || !row->storedBytesAreNotText(index) || !showsStoredValue(bound)) continue;
        const QString column = row->ColumnName(index);
        if (!columns.contains(column)) columns << column;
    }
    return columns;
}

void EntryControls::setLook(FormLook::Controls look) {
    if (look_ == look) return;
    look_ = look;
    for (const BoundControl& bound : std::as_const(BoundControls)) SetEntryControlState(bound, look);
}

void EntryControls::SetEntryControlState(const BoundControl& bound, FormLook::Controls look) {
    if (!bound.control) return;
    // With no row shown every control is off, text controls too; a shown row leaves text
    // controls on, read-only, so that their text can be selected and copied.
    if (look == FormLook::Controls::Off)
        bound.control->setEnabled(false);
    else
        bound.entry->SetEditable(look == FormLook::Controls::Editable && !schema_.isGenerated(bound.written));
}

void EntryControls::SetControlValue(const BoundControl& bound, RowSet* row) {
    if (!bound.control) return;
    const int index = row ? row->IndexOfColumn(bound.written) : -1;
    try {
        if (index < 0) {
            bound.entry->ShowColumnValue(nullptr);
            // A column the row lacks is told of as a value that cannot be read: the control shows none.
            if (row) throw DatabaseException(0, QStringLiteral("The row has no column \"%1\".").arg(bound.written));
            return;
        }
        const DatabaseColumn value(*row, index);
        bound.entry->ShowColumnValue(&value);
    } catch (const DatabaseException& e) {
        ShowError(QStringLiteral("Error: The value of the control ") + bound.control->objectName() +
                  QStringLiteral(" could not be set. Message: ") + e.Message());
    }
}

void EntryControls::showIn(BoundControl& bound, RowSet* row) {
    SetControlValue(bound, row);
    bound.keptOverStored = false;
    bound.shownType = 0;
    bound.shown = {};
    // Emptied for a new row: what it reads so is what the user left.
    if (!row) {
        bound.shown = readNow(bound);
        return;
    }
    const int index = row->IndexOfColumn(bound.written);
    // A column the row lacks was told of as it was shown; any value the control reads is the user's.
    if (index < 0) return;
    bound.shownType = row->ColumnType(index);
    bound.shown = readNow(bound);
}

ControlValue EntryControls::readNow(const BoundControl& bound) {
    return bound.entry->ReadValue([&] { return bound.shownType; });
}

bool EntryControls::sameControlValue(const ControlValue& now, const ControlValue& shown) {
    if (now.kind != shown.kind) return false;
    switch (now.kind) {
    case ControlValue::None:
        return true;
    case ControlValue::PictureValue:
        return now.picture == shown.picture || (!now.picture && !shown.picture) ||
               ArePicturesIdentical(now.picture, shown.picture);
    case ControlValue::Plain:
        break;
    }
    // Read by the same control each time, so of the same type; a number that is no number equals itself.
    if (now.value.typeId() == QMetaType::Double && shown.value.typeId() == QMetaType::Double) {
        const double x = now.value.toDouble(), y = shown.value.toDouble();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    return now.value.typeId() == shown.value.typeId() && now.value == shown.value;
}

bool EntryControls::showsStoredValue(const BoundControl& bound) { return !ColumnValueChanged(bound, readNow(bound)); }

QWidget* EntryControls::ControlForColumnDesktop(const QString& column) const {
    for (const BoundControl& entry : BoundControls)
        if (entry.Column.compare(column, Qt::CaseInsensitive) == 0) return entry.control;
    return nullptr;
}

// --- Reading the controls into a row -----------------------------------------------

bool EntryControls::mandatoryValuesPresent() {
    for (const BoundControl& bound : BoundControls) {
        BindableWithData* entry = bound.control ? bound.entry : nullptr;
        if (!entry || !entry->IsMandatory() || entry->HasValue()) continue;
        ReportErrorAfterBeep(
            error_, 2, LocalizedMessage(QStringLiteral("To continue <$1> must have a value."), {entry->DisplayNameValue()}));
        return false;
    }
    return true;
}

bool EntryControls::valuesStorable() {
    for (const BoundControl& bound : BoundControls) {
        if (!bound.control) continue;
        const QString refusal = bound.entry->UnstorableValueMessage();
        if (refusal.isEmpty()) continue;
        reportError(0, refusal);
        return false;
    }
    return true;
}

int EntryControls::columnType(const QString& column) {
    try {
        return schema_.TableColumnType(column);
    } catch (const DatabaseException&) {
        // The save goes on, as with a column the table lacks.
        ShowError(QStringLiteral("Error getting table columns."));
        return 0;
    }
}

bool EntryControls::writes(const BoundControl& bound, const ControlValue& value, bool onlySetValues) {
    // The database computes it, and refuses any value given.
    if (schema_.isGenerated(bound.written)) return false;
    // Untouched: the column keeps its stored bytes, however the control would spell them.
    if (onlySetValues) return ColumnValueChanged(bound, value);
    // Left as emptied: the database gives the new row its value, which the form then shows.
    return !schema_.isCounted(bound.written) || ColumnValueChanged(bound, readNow(bound));
}

void EntryControls::writeInto(ColumnValues& row, bool onlySetValues) {
    for (const BoundControl& bound : BoundControls) {
        if (!bound.control) continue;
        const QString column = bound.written;
        // A radio group writes its index or caption, a number field its digits or a number, by the
        // column's kind. On an edit it is the kind by which the control was read when the row was
        // shown: read otherwise, an untouched value could count as changed. A new row has only the
        // table's kind.
        const ControlValue value = onlySetValues ? readNow(bound)
                                                 : bound.entry->ReadValue([&] { return columnType(column); });
        if (writes(bound, value, onlySetValues)) {
            if (value.kind == ControlValue::PictureValue)
                SetColumnPicture(row, column, value.picture);
            else if (value.kind == ControlValue::Plain)
                SetColumnValue(row, column, value.written());
        }
    }
}

namespace {
// The row's column of that name; a new row gains it, a row set must have it: one it lacks is a
// column that cannot be set.
int columnIndex(ColumnValues& row, const QString& column) {
    if (auto* newRow = dynamic_cast<DatabaseRow*>(&row)) newRow->Column(column);
    const int index = row.IndexOfColumn(column);
    if (index < 0) throw DatabaseException(0, QStringLiteral("The row has no column \"%1\".").arg(column));
    return index;
}
}  // namespace

void EntryControls::SetColumnValue(ColumnValues& row, const QString& column, const QVariant& value) {
    try {
        DatabaseColumn(row, columnIndex(row, column)).setValue(value);
    } catch (const DatabaseException&) {
        reportError(0, QStringLiteral("Error: The column could not be set. Column: ") + column);
    }
}

void EntryControls::SetColumnPicture(ColumnValues& row, const QString& column, const Picture& picture) {
    try {
        DatabaseColumn(row, columnIndex(row, column)).setPictureValue(picture);
    } catch (const DatabaseException&) {
        reportError(0, QStringLiteral("Error: The column could not be set. Column: ") + column);
    }
}

// --- Change detection -------------------------------------------------------------

bool EntryControls::ColumnValueChanged(const BoundControl& bound, const ControlValue& now) {
    return bound.keptOverStored || !sameControlValue(now, bound.shown);
}

bool EntryControls::differFrom(const EditSession& session, Telling telling) {
    RowSet* row = session.currentRow();
    if (!row) return false;
    for (const BoundControl& bound : BoundControls) {
        if (!bound.control) continue;
        if (row->IndexOfColumn(bound.written) < 0) {
            if (telling == Telling::Told)
                reportError(0, QStringLiteral("Determining if the value of column has changed could not be completed "
                                          "because the column could not be accessed. Column: ") +
                               bound.Column);
            continue;
        }
        if (ColumnValueChanged(bound, readNow(bound))) return true;
    }
    return false;
}

bool EntryControls::anySet() const {
    for (const BoundControl& bound : BoundControls)
        if (bound.control && ColumnValueChanged(bound, readNow(bound))) return true;
    return false;
}

QStringList EntryControls::takeStoredNow(RowSet& row, const QStringList& changed) {
    QStringList setToo;
    for (BoundControl& bound : BoundControls) {
        if (!bound.control) continue;
        if (showsStoredValue(bound)) {
            showIn(bound, &row);
            continue;
        }
        // The user's value stays. Against a column the other program left, it is still set as before.
        const int index = row.IndexOfColumn(bound.written);
        const QString column = index >= 0 ? row.ColumnName(index) : bound.written;
        if (!changed.contains(column, Qt::CaseInsensitive)) continue;
        bound.keptOverStored = true;
        if (!setToo.contains(column)) setToo << column;
    }
    return setToo;
}

bool EntryControls::ArePicturesIdentical(const Picture& now, const Picture& shown) {
    // What the column keeps is JPEG: the stored picture dropped again is no change, though its pixels
    // come back moved by the encoding; a picture that differs by more is one.
    return StoredPicture::sameUpToEncoding(now, shown);
}

}  // namespace FormBind
