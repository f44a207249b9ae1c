#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace FormBind {

// What a results list shows of each database row: the database columns of each list
// column, the text that joins them, and the key columns whose values tag its rows. Taken
// once, so that rows can be packed away from the list (on another thread).
struct ListLayout {
    QVector<QStringList> columns;  // per list column, the database columns it shows (none: an empty cell)
    QString concatenater;
    QStringList keyColumns;  // none: the list is bound to no table connection
};

}  // namespace FormBind
