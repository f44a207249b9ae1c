#pragma once

#include <QString>

// The one rule by which a name finds what it names among the names a database spells (columns,
// tables): the name spelled exactly; else the one name that differs from it only in case. Where
// several differ from it only in case (a table's "Note" and "note", asked for "NOTE"), it names
// none of them. Gives the position found among `count` names, each read by `nameAt`, or -1.
template <typename NameAt>
int indexOfName(int count, const QString& name, NameAt&& nameAt) {
    int byCase = -1;
    int casedAlike = 0;
    for (int i = 0; i < count; ++i) {
        const QString candidate = nameAt(i);
        if (candidate == name) return i;
        if (candidate.compare(name, Qt::CaseInsensitive) == 0 && casedAlike++ == 0) byCase = i;
    }
    return casedAlike == 1 ? byCase : -1;
}
