/*
 * Tests ShownNumber, which reads number texts, and its agreement with the texts ValueText writes.
 * Accepted texts are checked for their double value, for whether that value belongs to that text
 * alone, and for NaN; every other text must be refused by both read and valueOf. Ordering is
 * checked between every pair of texts from ascending groups of equal numbers using compare and
 * same. A large set of fixed and random doubles is then formatted by ValueText, read back, and
 * required to keep its sorted order.
 */
#include "platform/ShownNumber.h"
#include "platform/db/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

QByteArray listText(double number) {
    char text[32];
    // numberText writes into the buffer and returns the count of characters, which becomes the
    // array's length.
    return QByteArray(text, ValueText::numberText(number, text));
}

}  // namespace

TEST(ShownNumberTest, ReadsTheNumbersTheProgramWritesAndTakesEveryOtherTextForAWord) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
        bool ownsItsValue;
    } numbers[] = {
        {"0", 0, true},          {"-12.5", -12.5, true},        {"0.0001", 1e-4, true},
        {"1e+308", 1e308, true}, {"1e-05", 1e-5, true},         {"007", 7, true},
        {"Infinity", inf, true}, {"-Infinity", -inf, true},     {"123456789012345", 123456789012345, true},
        // More digits than fifteen, or beyond the normal doubles: another number may share the value.
        {"9007199254740993", 9007199254740992.0, false},        {"0.10000000000000001", 0.1, false},
        {"1e400", inf, false},   {"-1e400", -inf, false},       {"1e-400", 0, false},
        {"4.9e-324", 4.9406564584124654e-324, false},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.text);
        // Each accepted text must give its expected value, its ownsItsValue flag, and no NaN.
        const std::optional<ShownNumber> read = ShownNumber::read(n.text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->value(), n.value);
        EXPECT_EQ(read->ownsItsValue(), n.ownsItsValue);
        EXPECT_FALSE(read->isNaN());
    }
    ASSERT_TRUE(ShownNumber::read("NaN"));
    // "NaN" is accepted but flagged by isNaN, and valueOf gives a NaN double for it.
    EXPECT_TRUE(ShownNumber::read("NaN")->isNaN());
    EXPECT_TRUE(std::isnan(*ShownNumber::valueOf(QStringLiteral("NaN"))));

    for (const char* word : {"", "-", "inf", "-inf", "Nan", "nan", "infinity", "INFINITY", "+3", " 12", "12 ", "1,5",
                             "12 kg", ".5", "5.", "-.5", "1e", "1e+", "1E5", "--5", "1.2.3", "0x10", "١٢"}) {
        // Every one of these texts, whether it has a leading plus, surrounding spaces, a comma, a
        // bare point, an upper-case E, a hex prefix or a lower-case infinity form, is refused by
        // both read and valueOf.
        EXPECT_FALSE(ShownNumber::read(word)) << word;
        EXPECT_FALSE(ShownNumber::valueOf(QString::fromUtf8(word))) << word;
    }
}

TEST(ShownNumberTest, OrdersNumbersByTheirExactValues) {
    // Ascending; the texts of one group are the same number.
    const QList<QList<QByteArray>> groups = {
        {"-Infinity"},
        {"-1e400"},
        {"-1.5e+308"},
        {"-9007199254740993"},
        {"-9007199254740992", "-9007199254740992.0"},
        {"-12.5", "-12.50", "-1.25e1", "-125e-1"},
        {"-1e-400"},
        {"0", "-0", "0.000", "0e5", "-0.0e-3"},
        {"1e-400"},
        {"4.9e-324"},
        {"0.1", "1e-1", "0.10", "00.1"},
        {"0.10000000000000001"},
        {"9", "9.0"},
        {"10", "1e1", "1e+1", "10.00", "0.01e3"},
        {"9007199254740992"},
        {"9007199254740993"},
        {"1e+308"},
        {"1e400"},
        {"Infinity"},
    };
    // Every text is compared with every text of every group, itself included, so both directions
    // and equality within a group are checked.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        for (qsizetype h = 0; h < groups.size(); ++h) {
            for (const QByteArray& a : groups[g]) {
                for (const QByteArray& b : groups[h]) {
                    const std::optional<ShownNumber> x = ShownNumber::read(a), y = ShownNumber::read(b);
                    ASSERT_TRUE(x && y) << a.constData() << " " << b.constData();
                    const int order = ShownNumber::compare(*x, *y);
                    // Only the sign of compare counts. For example, "9007199254740993" orders
                    // above "9007199254740992" although both read as the same double, so compare
                    // goes by the exact decimal value; likewise "1e-400" lies between zero and
                    // "4.9e-324".
                    ASSERT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, g < h ? -1 : g > h ? 1 : 0)
                        << a.constData() << " against " << b.constData();
                    ASSERT_EQ(ShownNumber::same(*x, *y), g == h) << a.constData() << " against " << b.constData();
                }
            }
        }
    }
    // Unlike IEEE equality, one NaN is the same as another, but not the same as a number.
    EXPECT_TRUE(ShownNumber::same(*ShownNumber::read("NaN"), *ShownNumber::read("NaN")));
    EXPECT_FALSE(ShownNumber::same(*ShownNumber::read("NaN"), *ShownNumber::read("0")));
}

// What the list shows for a number reads back as that number, in the same order.
TEST(ShownNumberTest, TheListsTextOfANumberReadsBackInOrder) {
    // The fixed seed gives the same numbers on each run.
    std::mt19937_64 random(32);
    std::vector<double> numbers = {0.0, -0.0, 1e-4, 9.999e-5, 1e15, 999999999999999.0, 1.7976931348623157e308,
                                   -1.7976931348623157e308, 4.9406564584124654e-324, 2.2250738585072014e-308,
                                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 100000; ++i) {
        const quint64 bits = random();
        double number;
        std::memcpy(&number, &bits, sizeof number);
        // Random bit patterns cover every double apart from NaN, which has no place in the order.
        if (!std::isnan(number)) numbers.push_back(number);
        // bits % 20000000 gives 0 to 19999999, so the number runs from -100000.00 to 99999.99 in
        // steps of 0.01, as in -10000000 / 100 = -100000.
        numbers.push_back(double(qint64(bits % 20000000) - 10000000) / 100);
    }
    // Sorted ascending, so each text read back must compare no lower than the one before.
    std::sort(numbers.begin(), numbers.end());
    std::optional<ShownNumber> previous;
    QByteArray previousText;
    for (const double number : numbers) {
        const QByteArray text = listText(number);
        const std::optional<ShownNumber> read = ShownNumber::read(text);
        ASSERT_TRUE(read) << text.constData();
        // Fifteen digits: the text's value is the number rounded to them (the largest doubles round past the range).
        if (std::isnormal(number) && std::fabs(number) < 1e308) {
            // The tolerance is relative: for 12345.678 it is about 1.2e-10.
            ASSERT_NEAR(read->value(), number, std::fabs(number) * 1e-14) << text.constData();
        }
        // plainNumber's text must read back exactly as the same double, unlike the fifteen-digit
        // list text.
        ASSERT_EQ(*ShownNumber::valueOf(ValueText::plainNumber(number)), number);
        if (previous) {
            ASSERT_LE(ShownNumber::compare(*previous, *read), 0) << previousText.constData() << " " << text.constData();
        }
        previousText = text;
        // The previous value is read from its text, so the comparison is between texts as shown.
        previous = ShownNumber::read(previousText);
    }
}
