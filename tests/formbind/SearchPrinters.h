#pragma once

#include <QStringList>
#include <QVariant>
#include <ostream>

// Readable failure messages for the Qt values the search tests compare; found
// by argument-dependent lookup, so they live in the global namespace.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (const QString& text : texts) *out << " \"" << text.toStdString() << '"';
    *out << " }";
}

inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << (value.isValid() ? value.metaType().name() : "invalid") << ' ' << value.toString().toStdString();
}
