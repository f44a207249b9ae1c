#pragma once

#include <QString>
#include <functional>

namespace FormBind {

class BoundEntryControl;

// What a choice control needs to fill its choices with the distinct values of a
// column of its table connection's database: the settings, the owner's Error
// event, and the query.
class AutoPopulatedChoices {
public:
    // Design-time settings.
    bool AutoPopulate = false;
    // Empty stands for the control's table and column; the first attempt writes them in.
    QString AutoPopulateTable;
    QString AutoPopulateColumn;

    // The text to show when filling fails; empty shows nothing. Unset counts as not implemented.
    std::function<QString()> Error;

protected:
    ~AutoPopulatedChoices() = default;

    // Selects the distinct values of the column, in its order, and hands each to `add`;
    // `clear` runs once the query is ready to go. A database failure ends the filling
    // and is reported, unless it is the one reported last; values handed over before it
    // stay. Without a database to ask it fails with a NilObjectException.
    void PopulateFrom(const BoundEntryControl& control, const std::function<void()>& clear,
                      const std::function<void(const QString& value)>& add);

private:
    // The failure told last, until a query runs again.
    QString toldFailure_;
};

}  // namespace FormBind
