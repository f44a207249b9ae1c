// Moving values between the bound controls and rows: showing a row, clearing
// the form, saving a row, and telling whether the controls differ from the row.
#include "formbind/connection/TableConnection.h"

#include "formbind/BindableWithData.h"
#include "formbind/ErrorRule.h"
#include "formbind/FormBind.h"
#include "platform/db/ColumnTypes.h"
#include "platform/Exceptions.h"
#include "platform/NumberKind.h"

#include <cmath>

namespace FormBind {

// --- Showing a row ---------------------------------------------------------------

void TableConnection::LoadRow() {
    AllowCheckForRowChange = false;
    bindParentWindow();
    for (const BoundControl& bound : BoundControls) {
        if (!bound.control) continue;
        SetEntryControlState(bound, false);
        SetControlValue(bound, session_.currentRow());
    }
    buttons_.SetEditButtonCaption(EditButtonEditCaption);
    emit ControlsStateChanged(false);
    AllowCheckForRowChange = true;
}

void TableConnection::NoRowSelected() {
    AllowCheckForRowChange = false;
    for (const BoundControl& bound : BoundControls) {
        if (!bound.control) continue;
        bound.control->setEnabled(false);
        SetControlValue(bound, nullptr);
    }
    emit ControlsStateChanged(false);
    session_.setCurrentRow(nullptr);
    buttons_.SetButtonEnabledState(CommandButtons::Edit, false);
    buttons_.SetButtonEnabledState(CommandButtons::Undo, false);
    buttons_.SetButtonEnabledState(CommandButtons::Delete, false);
}

void TableConnection::SetControlValue(const BoundControl& bound, RowSet* row) {
    if (!bound.control) return;
    try {
        if (!row) {
            bound.entry->ShowColumnValue(nullptr);
            return;
        }
        const DatabaseColumn value = row->Column(bound.Column);
        bound.entry->ShowColumnValue(&value);
    } catch (const DatabaseException& e) {
        ShowError(QStringLiteral("Error: The value of the control ") + bound.control->objectName() +
                  QStringLiteral(" could not be set. Message: ") + e.Message());
    }
}

QWidget* TableConnection::ControlForColumnDesktop(const QString& column) const {
    for (const BoundControl& entry : BoundControls)
        if (entry.Column.compare(column, Qt::CaseInsensitive) == 0) return entry.control;
    return nullptr;
}

// --- Saving a row ----------------------------------------------------------------

void TableConnection::SaveRow() {
    const bool isNew = bool(session_.newRow());
    if (!isNew && !session_.currentRow()) return;
    bindParentWindow();
    if (!mandatoryValuesPresent()) return;
    writeControlsInto(isNew ? static_cast<ColumnValues&>(*session_.newRow()) : *session_.currentRow());

    if (SavingRow && !SavingRow(session_.currentRow())) {
        // A refused new row is kept as after a failed insert: its values stay editable for another Done or Undo.
        if (isNew) {
            returnToEditingAfterFailure();
            return;
        }
        // A refused edit leaves no transaction open: the stored row is shown again.
        session_.TransactionEnd(false);
        session_.setCurrentRow(schema_.selectByKey(session_.primaryKeyValue()));
        LoadRow();
        session_.endEdit();
        return;
    }

    bool stored = false;
    const ListRowFeed::Pause pause(listRows_);
    try {
        if (isNew) {
            session_.insertNewRow(Table);
            stored = true;
            const qint64 key = Connection->LastInsertedKey();
            session_.setPrimaryKeyValue(key);
            session_.dropNewRow();
            session_.setCurrentRow(schema_.selectByKey(key));
        } else {
            session_.currentRow()->SaveRow();
            session_.TransactionEnd(true);
            stored = true;
            refreshListRow(*session_.currentRow());
            session_.currentRow()->Close();
            session_.setCurrentRow(schema_.selectByKey(session_.primaryKeyValue()));
            // A row deleted by another program during the edit took none of the changes.
            if (session_.currentRow()->AfterLastRow()) dropVanishedRow(session_.primaryKeyValue());
        }
        buttons_.SetEditButtonCaption(EditButtonEditCaption);
        buttons_.SetEditButtonIcon(PictureCache::named(QStringLiteral("editicon")));
        buttons_.SetButtonEnabledState(CommandButtons::Undo, false);
    } catch (const DatabaseException& e) {
        ShowError(QStringLiteral("Error: ") + e.Message());
        if (!stored) {
            returnToEditingAfterFailure();
            return;
        }
    }
    session_.endEdit();
}

bool TableConnection::mandatoryValuesPresent() {
    for (const BoundControl& bound : BoundControls) {
        BindableWithData* entry = bound.control ? bound.entry : nullptr;
        if (!entry || !entry->IsMandatory() || entry->HasValue()) continue;
        ReportErrorAfterBeep(Error ? std::function<QString()>([this] { return Error(2); }) : nullptr,
                             LocalizedMessage(QStringLiteral("To continue <$1> must have a value."),
                                              {entry->DisplayNameValue()}));
        return false;
    }
    return true;
}

void TableConnection::writeControlsInto(ColumnValues& row) {
    for (const BoundControl& bound : BoundControls) {
        if (!bound.control) continue;
        const QString column = bound.Column;
        bound.control->setEnabled(false);
        // A radio group writes its index or caption by the column's kind, known from the table.
        const ControlValue value = bound.entry->ReadValue([&] { return TableColumnType(column); });
        if (value.kind == ControlValue::PictureValue)
            SetColumnPicture(row, column, value.picture);
        else if (value.kind == ControlValue::Plain)
            SetColumnValue(row, column, value.value);
        SetEntryControlState(bound, false);
    }
}

namespace {
// The row's column of that name; a new row gains it, a row set must have it.
int columnIndex(ColumnValues& row, const QString& column) {
    if (auto* newRow = dynamic_cast<DatabaseRow*>(&row)) newRow->Column(column);
    return row.ColumnIndex(column);
}
}  // namespace

void TableConnection::SetColumnValue(ColumnValues& row, const QString& column, const QVariant& value) {
    try {
        DatabaseColumn(row, columnIndex(row, column)).setValue(value);
    } catch (const DatabaseException&) {
        reportError(0, QStringLiteral("Error: The column could not be set. Column: ") + column);
    }
}

void TableConnection::SetColumnPicture(ColumnValues& row, const QString& column, const Picture& picture) {
    try {
        DatabaseColumn(row, columnIndex(row, column)).setPictureValue(picture);
    } catch (const DatabaseException&) {
        reportError(0, QStringLiteral("Error: The column could not be set. Column: ") + column);
    }
}

void TableConnection::refreshListRow(RowSet& row) {
    if (!BoundListBoxControl) return;
    const int listRow = RowWithPrimaryKey();
    // A row the list does not show (added after the list was filled) has no cells to rewrite.
    if (listRow < 0) return;
    for (int column = 0; column < BoundListBoxControl->ColumnCount(); ++column) {
        const QString tag = BoundListBoxControl->ColumnTagAt(column).toString();
        if (!tag.isEmpty()) BoundListBoxControl->setCellTextAt(listRow, column, BoundListBoxControl->ColumnValue(tag, row));
    }
}

void TableConnection::returnToEditingAfterFailure() {
    // Nothing was stored: the transaction goes, and the user's values stay editable for another try.
    session_.rollBackAfterFailure();
    for (int i = 0; i < BoundControls.size(); ++i)
        SetEntryControlState(BoundControls[i], true);
}

// --- Change detection --------------------------------------------------------------

void TableConnection::CheckForRowChange() {
    if (!AllowCheckForRowChange) return;
    if (!buttons_.isBound(CommandButtons::Undo)) return;
    if (session_.newRow()) return;
    buttons_.SetButtonEnabledState(CommandButtons::Undo, CurrentRowChanged());
}

bool TableConnection::CurrentRowChanged() {
    if (session_.newRow()) return true;
    for (const BoundControl& bound : BoundControls) {
        if (!bound.control || !session_.currentRow()) continue;
        const QString column = bound.Column;
        const ControlValue value = bound.entry->ReadValue([&] { return session_.currentRow()->Column(column).Type(); });
        if (value.kind == ControlValue::None) continue;
        if (ColumnValueChanged(column, value.kind == ControlValue::PictureValue
                                           ? QVariant::fromValue(value.picture)
                                           : value.value))
            return true;
    }
    emit ControlsStateChanged(false);
    return false;
}

namespace {
bool isNumber(const QVariant& value) { return numberKindOf(value) != NumberKind::None; }

// Values compare as the same number whatever their numeric types (a stored 5 equals 5.0).
bool sameValue(const QVariant& stored, const QVariant& value) {
    if (isNumber(stored) && isNumber(value)) return stored.toDouble() == value.toDouble();
    return stored == value;
}
}  // namespace

bool TableConnection::ColumnValueChanged(const QString& column, const QVariant& value) {
    if (session_.newRow()) return false;
    try {
        const int type = session_.currentRow()->ColumnType(IndexOf(*session_.currentRow(), column));
        DatabaseColumn stored = session_.currentRow()->Column(column);
        if (ColumnTypes::isPicture(type)) {
            if (!value.canConvert<Picture>() || !value.value<Picture>()) return false;
            return !ArePicturesIdentical(value.value<Picture>(), stored.PictureValue());
        }
        if (value.typeId() == QMetaType::QString) return value.toString() != stored.StringValue();
        const QVariant storedValue = stored.Value();
        if (!storedValue.isValid() || storedValue.isNull()) return value.toDouble() != 0;
        return !sameValue(storedValue, value);
    } catch (const DatabaseException&) {
        reportError(0, QStringLiteral("Determining if the value of column has changed could not be completed "
                                      "because the column could not be accessed. Column: ") +
                           column);
        return false;
    }
}

bool TableConnection::ArePicturesIdentical(const Picture& a, const Picture& b) {
    if (!a || !b || a->isNull() || b->isNull()) return false;
    if (a->size() != b->size()) return false;
    for (int y = 0; y < a->height(); ++y) {
        for (int x = 0; x < a->width(); ++x) {
            const QRgb p = a->pixel(x, y);
            const QRgb q = b->pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 50 || std::abs(qGreen(p) - qGreen(q)) > 50 ||
                std::abs(qBlue(p) - qBlue(q)) > 50 || std::abs(qAlpha(p) - qAlpha(q)) > 50)
                return false;
        }
    }
    return true;
}

}  // namespace FormBind
