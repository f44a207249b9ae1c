#include "platform/NumberKind.h"

#include <cmath>

namespace {

// A whole number of any width and sign, exactly.
struct Whole {
    bool negative;
    quint64 magnitude;
    bool operator==(const Whole&) const = default;
};

Whole wholeOf(const QVariant& value) {
    if (value.typeId() == QMetaType::ULongLong) return {false, value.toULongLong()};
    const qint64 whole = value.toLongLong();
    return {whole < 0, whole < 0 ? 0 - quint64(whole) : quint64(whole)};
}

// A whole number and a real one: the same when the real one is that whole number exactly.
bool isWhole(double real, const Whole& whole) {
    if (!std::isfinite(real) || real != std::trunc(real) || std::fabs(real) >= 18446744073709551616.0) return false;
    return Whole{real < 0, quint64(std::fabs(real))} == whole;  // -0 is 0
}

}  // namespace

bool sameNumber(const QVariant& a, const QVariant& b) {
    const bool wholeA = numberKindOf(a) == NumberKind::Whole, wholeB = numberKindOf(b) == NumberKind::Whole;
    if (wholeA && wholeB) return wholeOf(a) == wholeOf(b);
    if (wholeA || wholeB) return isWhole((wholeA ? b : a).toDouble(), wholeOf(wholeA ? a : b));
    const double x = a.toDouble(), y = b.toDouble();
    return x == y || (std::isnan(x) && std::isnan(y));
}
