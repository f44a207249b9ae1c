#include "platform/db/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// The text a number has always read as: Qt's 15 significant digits.
QByteArray qtText(double number) { return QString::number(number, 'g', 15).toLatin1(); }

// What a number reads as: the text Qt gives a finite one, a word for any other.
QByteArray expectedText(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    return qtText(number);
}

QByteArray fastText(double number) {
    char text[32];
    return QByteArray(text, ValueText::numberText(number, text));
}

}  // namespace

TEST(ValueTextTest, NumbersReadAsTheirFifteenDigitTextWithTiesAndEdgesAsBefore) {
    const double cases[] = {
        0.0, -0.0, 12.75, -3.5, 100, 0.1 + 0.2, 1.0 / 3,       // everyday amounts and long fractions
        33110032036284.25, -9255700530942.125,                  // exact ties at the 15th digit: away from zero
        1e-4, 9.999e-5, -1e-5, 1e14, 999999999999999.0, 1e15,  // where the exponent form begins
        123456789012345678.0, 1.7976931348623157e308, 2.2250738585072014e-308,
        4.9406564584124654e-324, -1.6414512359191209e-310,      // subnormal: fewer digits than 15
    };
    for (const double number : cases) {
        EXPECT_EQ(fastText(number), qtText(number)) << qtText(number).constData();
        EXPECT_EQ(ValueText::toText(number), QString::fromLatin1(qtText(number)));
    }
    std::mt19937_64 random(16);
    for (int i = 0; i < 200000; ++i) {
        const quint64 bits = random();
        double number;
        std::memcpy(&number, &bits, sizeof number);
        const double amount = double(qint64(bits % 20000000) - 10000000) / double(1 << (bits >> 59));
        ASSERT_EQ(fastText(number), expectedText(number)) << qtText(number).constData();
        ASSERT_EQ(fastText(amount), qtText(amount)) << qtText(amount).constData();
        const double tenths = double(bits % 200000) * 0.1;  // often 17 digits: 0.30000000000000004
        ASSERT_EQ(fastText(tenths), qtText(tenths)) << qtText(tenths).constData();
    }
}

TEST(ValueTextTest, ANumberThatIsNotFiniteReadsAsAWord) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double number;
        const char* word;
    } cases[] = {{inf, "Infinity"}, {-inf, "-Infinity"}, {std::numeric_limits<double>::quiet_NaN(), "NaN"}};
    for (const auto& c : cases) {
        EXPECT_EQ(fastText(c.number), c.word);
        EXPECT_EQ(ValueText::toText(c.number), c.word);
        EXPECT_EQ(ValueText::plainNumber(c.number), c.word);
    }
    // Read as a whole number, it is held to the range of one, as SQLite holds it.
    EXPECT_EQ(ValueText::toInteger(inf), std::numeric_limits<qint64>::max());
    EXPECT_EQ(ValueText::toInteger(-inf), std::numeric_limits<qint64>::min());
    EXPECT_EQ(ValueText::toInteger(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Plain digits, as a number field shows a stored real and PostgreSQL is sent one: the shortest that
// read back as the very number, with no exponent. 1e23 was once "99999999999999991611392".
TEST(ValueTextTest, APlainNumberIsTheShortestThatReadsBackAsTheNumber) {
    const struct {
        double number;
        QString plain;
    } cases[] = {
        {0.1, "0.1"},
        {-12.75, "-12.75"},
        {0.1234567890123456, "0.1234567890123456"},
        {-1e-7, "-0.0000001"},
        {1e23, "100000000000000000000000"},
        {9007199254740993.0, "9007199254740992"},
        {1e307, "1" + QString(307, '0')},
        {4.9406564584124654e-324, "0." + QString(323, '0') + "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValueText::plainNumber(c.number), c.plain) << c.plain.toStdString();
    std::mt19937_64 random(38);
    for (int i = 0; i < 100000; ++i) {
        const quint64 bits = random();
        double number;
        std::memcpy(&number, &bits, sizeof number);
        if (!std::isfinite(number)) continue;
        const QString plain = ValueText::plainNumber(number);
        ASSERT_FALSE(plain.contains('e')) << plain.toStdString();
        ASSERT_EQ(plain.toDouble(), number) << plain.toStdString();
    }
}

// A single-precision column's value reads as the number its shortest text names, as a server
// writes it: a MariaDB FLOAT holding 0.1 once read as 0.10000000149011612.
TEST(ValueTextTest, ASinglePrecisionNumberReadsAsItsShortestText) {
    EXPECT_EQ(ValueText::singlePrecisionValue(0.1f), 0.1);
    EXPECT_EQ(ValueText::singlePrecisionValue(-3.4028235e38f), -3.4028235e38);
    EXPECT_EQ(ValueText::singlePrecisionValue(16777217.0f), 16777216.0);
    EXPECT_EQ(ValueText::singlePrecisionValue(1e-45f), 1e-45);
    EXPECT_EQ(ValueText::singlePrecisionValue(std::numeric_limits<float>::infinity()),
              std::numeric_limits<double>::infinity());
}

// A server's decimal keeps every digit: a double when one holds exactly that number, its text otherwise.
TEST(ValueTextTest, ADecimalIsADoubleOnlyWhenOneHoldsItExactly) {
    const struct {
        const char* text;
        QVariant value;
    } cases[] = {
        {"15.50000000000000000000", 15.5},
        {"-7", -7.0},
        {"0.30000000000000004", 0.30000000000000004},  // seventeen digits, a double's own
        {"0.12345678901234567891", QString("0.12345678901234567891")},
        {"12345678901234567", QString("12345678901234567")},
        {"1e400", QString("1e400")},
        {"NaN", QString("NaN")},
        {"Infinity", QString("Infinity")},
    };
    for (const auto& c : cases) {
        const QVariant value = ValueText::decimalValue(c.text);
        EXPECT_EQ(value.typeId(), c.value.typeId()) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ValueTextTest, ADateAndTimeKeepsItsSecondAndTheDigitsOfItsFraction) {
    const QDate day(2026, 1, 5);
    const struct {
        QVariant value;
        QTime time;
        const char* fraction;
    } cases[] = {
        {"2026-01-05 07:30:15", QTime(7, 30, 15), ""},
        {"2026-01-05 07:30:15.25", QTime(7, 30, 15, 250), "25"},
        {"2026-01-05 07:30:15.123456", QTime(7, 30, 15, 123), "123456"},
        {"2026-01-05 07:30:59.9996", QTime(7, 30, 59, 999), "9996"},  // cut, not rounded into the next minute
        {"2026-01-05T07:30:15,5", QTime(7, 30, 15, 500), "5"},
        {QDateTime(day, QTime(7, 30, 15, 40), Qt::UTC), QTime(7, 30, 15, 40), "040"},
        {"2026-01-05 07:30", QTime(7, 30), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(ValueText::toDateTime(c.value), QDateTime(day, c.time, Qt::UTC));
        EXPECT_EQ(ValueText::secondFraction(c.value), c.fraction);
    }
}
