#pragma once

#include "platform/db/RowSet.h"

#include <QStringList>
#include <QVariantList>

namespace FormBind {

// The values of a stored row as a form was given them, kept to tell later whether the
// row is still stored so: another program may write it while the form shows it.
class ShownRow {
public:
    // Nothing shown.
    ShownRow() = default;
    // The current row's values; a row set after its last row shows nothing.
    explicit ShownRow(const RowSet& row);

    // Whether `stored` holds the same value in every column shown, each compared by its own
    // type: a whole number as a 64-bit integer, a real number bit for bit (0 and -0 alike),
    // a text as a text. A value the engine spells another way is the same: a number as
    // another kind of number or as its text (read by ShownNumber's rule), a text as its bytes.
    bool sameAs(const RowSet& stored) const;
    // The columns shown whose value `stored` holds otherwise (or lacks), as `stored` names them
    // where it has them.
    QStringList columnsChangedIn(const RowSet& stored) const;

private:
    QStringList columns_;
    QVariantList values_;
};

}  // namespace FormBind
