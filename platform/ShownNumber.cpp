#include "platform/ShownNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Past this, an exponent names no number a double comes near; held there, equal orders stay equal.
constexpr qint64 kFarthestExponent = qint64(1) << 40;

// The digits of `text` from `at` on; where they end.
qsizetype skipDigits(QByteArrayView text, qsizetype at) {
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
}

}  // namespace

std::optional<ShownNumber> ShownNumber::read(QByteArrayView text) {
    ShownNumber number;
    if (text == "NaN" || text == "Infinity" || text == "-Infinity") {
        number.kind_ = text == "NaN" ? Kind::NaN : Kind::Infinite;
        number.negative_ = text.front() == '-';
        number.value_ = number.kind_ == Kind::NaN ? std::numeric_limits<double>::quiet_NaN()
                        : number.negative_       ? -std::numeric_limits<double>::infinity()
                                                 : std::numeric_limits<double>::infinity();
        return number;
    }
    // [-] digits [. digits] [e [+|-] digits], the whole text.
    qsizetype at = text.startsWith('-') ? 1 : 0;
    const qsizetype wholeStart = at;
    at = skipDigits(text, at);
    if (at == wholeStart) return std::nullopt;
    qsizetype point = at;
    if (at < text.size() && text[at] == '.') {
        const qsizetype fractionStart = at + 1;
        at = skipDigits(text, fractionStart);
        if (at == fractionStart) return std::nullopt;
    }
    const qsizetype mantissaEnd = at;
    qint64 exponent = 0;
    if (at < text.size() && text[at] == 'e') {
        ++at;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        const qsizetype exponentStart = at;
        at = skipDigits(text, at);
        if (at == exponentStart) return std::nullopt;
        for (qsizetype i = exponentStart; i < at && exponent < kFarthestExponent; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        exponent = std::min(exponent, kFarthestExponent);
        if (negativeExponent) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;

    number.negative_ = wholeStart == 1;
    // The significant digits: from the first that is not 0 to the last that is not 0.
    qsizetype first = wholeStart;
    while (first < mantissaEnd && (text[first] == '0' || text[first] == '.')) ++first;
    qsizetype last = mantissaEnd;
    while (last > first && (text[last - 1] == '0' || text[last - 1] == '.')) --last;
    number.digits_ = text.sliced(first, last - first);
    qsizetype count = 0;
    for (const char c : number.digits_) count += c != '.';
    if (count > 0)
        number.leadingPlace_ = std::clamp((first < point ? point - 1 - first : point - first) + exponent,
                                          -kFarthestExponent, kFarthestExponent);

    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number.value_);
    if (error == std::errc::result_out_of_range) {
        // Past the largest double an infinity, below the smallest a zero.
        const double magnitude = number.leadingPlace_ > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        number.value_ = number.negative_ ? -magnitude : magnitude;
    }
    // Fifteen digits are fewer than a double holds: two numbers with no more are two doubles.
    number.ownsValue_ = error == std::errc() && count <= 15 && (count == 0 || std::isnormal(number.value_));
    return number;
}

std::optional<double> ShownNumber::valueOf(QByteArrayView text) {
    const std::optional<ShownNumber> number = read(text);
    return number ? std::optional<double>(number->value()) : std::nullopt;
}

int ShownNumber::compareMagnitudes(const ShownNumber& other) const {
    // Infinities are the largest; then the farther the first significant digit stands, the larger.
    if (kind_ == Kind::Infinite || other.kind_ == Kind::Infinite)
        return int(kind_ == Kind::Infinite) - int(other.kind_ == Kind::Infinite);
    if (digits_.isEmpty() || other.digits_.isEmpty()) return int(!digits_.isEmpty()) - int(!other.digits_.isEmpty());
    if (leadingPlace_ != other.leadingPlace_) return leadingPlace_ < other.leadingPlace_ ? -1 : 1;
    // Digit by digit, the point aside; the longer of two that agree has one more digit that is not 0.
    qsizetype a = 0, b = 0;
    for (;;) {
        if (a < digits_.size() && digits_[a] == '.') ++a;
        if (b < other.digits_.size() && other.digits_[b] == '.') ++b;
        const bool aEnded = a == digits_.size(), bEnded = b == other.digits_.size();
        if (aEnded || bEnded) return int(!aEnded) - int(!bEnded);
        if (digits_[a] != other.digits_[b]) return digits_[a] < other.digits_[b] ? -1 : 1;
        ++a;
        ++b;
    }
}

int ShownNumber::compare(const ShownNumber& a, const ShownNumber& b) {
    const bool aZero = a.kind_ == Kind::Finite && a.digits_.isEmpty();
    const bool bZero = b.kind_ == Kind::Finite && b.digits_.isEmpty();
    // A zero has no sign of its own: -0 is 0.
    const int aSign = aZero ? 0 : a.negative_ ? -1 : 1;
    const int bSign = bZero ? 0 : b.negative_ ? -1 : 1;
    if (aSign != bSign) return aSign < bSign ? -1 : 1;
    const int magnitudes = a.compareMagnitudes(b);
    return aSign < 0 ? -magnitudes : magnitudes;
}

bool ShownNumber::same(const ShownNumber& a, const ShownNumber& b) {
    if (a.isNaN() || b.isNaN()) return a.isNaN() && b.isNaN();
    return compare(a, b) == 0;
}
