// The number field on its own: key filter, display patterns, value and range check.
#include "formbind/controls/NumberField.h"
#include "formbind/controls/NumberPattern.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/DatabaseRow.h"
#include "tests/formbind/ScopedLocale.h"
#include "tests/support/RecordingUiServices.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// sendEvent delivers the event synchronously, so the field's focus-out handling has finished when
// this returns; Tab is the default reason.
void sendFocusOut(QWidget* widget, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent event(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(widget, &event);
}

// Keys that type nothing, such as Left or Home, are sent with an empty text.
void sendKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &event);
}

// --- Key filter --------------------------------------------------------------------

struct KeyCase {
    qint64 decimalPlaces;
    const char* text;
    int selectionStart;  // the caret, or the start of a selection up to the end of the text
    QString key;
    // The expected result of Event_KeyDown: true means the filter refuses the key.
    bool refused;
};

// Builds a one-character key from a character code, for keys with no printable text; code(8) is
// the backspace that the typed-keys test below also sends.
QString code(int c) { return QString(QChar(c)); }

class NumberFieldKeyTest : public ::testing::TestWithParam<KeyCase> {
protected:
    // en_US makes '.' the decimal separator for every key case.
    ScopedLocale locale{"en_US"};
};

TEST_P(NumberFieldKeyTest, TheFilterRefusesOrLetsTheKeyThrough) {
    const KeyCase& c = GetParam();
    NumberField field;
    field.DecimalPlaces = c.decimalPlaces;
    field.setText(c.text);
    const int length = int(QString(c.text).size());
    // A start strictly inside the text selects from there to the end; 0 or the end only places the
    // caret. For "12.34" with start 1, "2.34" is selected.
    if (c.selectionStart < length && c.selectionStart != 0)
        field.setSelection(c.selectionStart, length - c.selectionStart);
    else
        field.setCursorPosition(c.selectionStart);
    EXPECT_EQ(field.Event_KeyDown(c.key), c.refused) << "text \"" << c.text << "\" at " << c.selectionStart
                                                     << " key " << c.key.toStdString();
}

// With two places, "12.34" with the caret at 5 is two places past '.', so "7" is refused, while 4
// or 3 lets it in; a second '.' is refused, and '.' before "12" is allowed.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumberFieldKeyTest,
    ::testing::Values(
        // No decimals: digits only, a leading minus, and the moving keys.
        KeyCase{0, "", 0, "5", false}, KeyCase{0, "12", 2, "a", true}, KeyCase{0, "12", 2, ".", true},
        KeyCase{0, "12", 0, "-", false}, KeyCase{0, "-12", 0, "-", false}, KeyCase{0, "12", 1, "-", true},
        KeyCase{0, "12", 2, code(8), false}, KeyCase{0, "12", 2, code(9), false},
        KeyCase{0, "12", 2, code(28), false}, KeyCase{0, "12", 2, code(29), false},
        KeyCase{0, "12", 2, code(30), false}, KeyCase{0, "12", 2, code(31), false},
        KeyCase{0, "12", 2, code(13), true}, KeyCase{0, "12", 2, code(27), true},
        KeyCase{0, "12", 2, code(127), true},
        // Two decimals: no numeric test; the caret may go two places past the separator.
        KeyCase{2, "12", 2, "a", false}, KeyCase{2, "12", 2, ".", false}, KeyCase{2, "12.34", 5, "7", true},
        KeyCase{2, "12.34", 4, "7", false}, KeyCase{2, "12.34", 3, "7", false},
        KeyCase{2, "12.34", 1, ".", true}, KeyCase{2, "12", 0, ".", false},
        // The start of a selection is the caret, not its end.
        KeyCase{2, "12.34", 1, "9", false}));

// In de_DE ',' is the separator: with no places both ',' and '.' are refused, and with two places
// a second ',' after "1,5" is refused.
TEST(NumberFieldKeys, TheDecimalSeparatorIsTheLocalesOwn) {
    ScopedLocale locale("de_DE");
    NumberField field;
    field.DecimalPlaces = 0;
    EXPECT_TRUE(field.Event_KeyDown(","));
    EXPECT_TRUE(field.Event_KeyDown("."));
    field.DecimalPlaces = 2;
    field.setText("1,5");
    field.setCursorPosition(3);
    EXPECT_TRUE(field.Event_KeyDown(","));
}

// The KeyDown hook is asked only for keys the filter lets through: "a" never reaches it, "7" is
// refused by the hook's true, and "5" passes.
TEST(NumberFieldKeys, TheOwnerDecidesOnlyOnKeysTheFilterLetsThrough) {
    ScopedLocale locale("en_US");
    NumberField field;
    QStringList asked;
    field.KeyDown = [&](const QString& key) {
        asked << key;
        return key == "7";
    };
    EXPECT_TRUE(field.Event_KeyDown("7"));
    EXPECT_FALSE(field.Event_KeyDown("5"));
    EXPECT_TRUE(field.Event_KeyDown("a"));
    EXPECT_EQ(asked, (QStringList{"7", "5"}));
}

// Keys sent as events: "a" never reaches the text, Left moves the caret to 1, forward delete
// leaves "12", backspace removes the "1", and a minus at the start gives "-2".
TEST(NumberFieldKeys, TypedKeysReachTheTextOnlyWhenTheFilterLetsThemThrough) {
    ScopedLocale locale("en_US");
    NumberField field;
    sendKey(&field, Qt::Key_1, "1");
    sendKey(&field, Qt::Key_A, "a");
    sendKey(&field, Qt::Key_2, "2");
    EXPECT_EQ(field.text(), "12");
    sendKey(&field, Qt::Key_Left);
    EXPECT_EQ(field.cursorPosition(), 1);
    sendKey(&field, Qt::Key_Delete, code(127));  // forward delete is refused
    EXPECT_EQ(field.text(), "12");
    sendKey(&field, Qt::Key_Backspace, code(8));
    EXPECT_EQ(field.text(), "2");
    sendKey(&field, Qt::Key_Home);  // types nothing, so it is not filtered
    sendKey(&field, Qt::Key_Minus, "-");
    EXPECT_EQ(field.text(), "-2");
}

// --- Display patterns --------------------------------------------------------------

// A field's locale and the settings its pattern is built from.
struct FieldSettings {
    const char* locale;
    NumberField::NumberTypes type;
    bool grouping;
    qint64 decimalPlaces;

    // The locale is not applied here; each test sets it with a ScopedLocale before building the
    // field.
    void applyTo(NumberField& field) const {
        field.Type = type;
        field.ThousandsSeparator = grouping;
        field.DecimalPlaces = decimalPlaces;
    }
};

struct PatternCase {
    FieldSettings settings;
    const char* customFormat;
    const char* pattern;
};

class NumberFieldPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(NumberFieldPatternTest, ThePatternFollowsTypeGroupingPlacesAndLocale) {
    const PatternCase& c = GetParam();
    ScopedLocale locale(c.settings.locale);
    NumberField field;
    c.settings.applyTo(field);
    // Format holds the custom pattern, which NumericTypeFormat uses only for the Custom type.
    field.Format = c.customFormat;
    EXPECT_EQ(field.NumericTypeFormat(), QString::fromUtf8(c.pattern));
}

// Each pattern is a positive part and a negative part split by ';', the negative one led by an
// escaped minus; the non-custom ones allow 15 digit places, grouped or not, and Custom with an
// empty Format gives only ";\-".
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFieldPatternTest,
    ::testing::Values(
        PatternCase{{"en_US", NumberField::Standard, false, 0}, "", R"(##############0;\-##############0)"},
        PatternCase{{"en_US", NumberField::Currency, true, 2}, "",
                    R"(\$###,###,###,###,##0.00;\-\$###,###,###,###,##0.00)"},
        PatternCase{{"en_US", NumberField::Percent, false, 1}, "", R"(##############0.0\%;\-##############0.0\%)"},
        PatternCase{{"en_US", NumberField::Custom, true, 2}, "", R"(;\-)"},
        PatternCase{{"en_US", NumberField::Custom, false, 0}, "#,##0.0", R"(#,##0.0;\-#,##0.0)"},
        PatternCase{{"de_DE", NumberField::Standard, true, 3}, "", R"(###.###.###.###.##0,000;\-###.###.###.###.##0,000)"},
        PatternCase{{"de_DE", NumberField::Currency, true, 2}, "",
                    R"(\€###.###.###.###.##0,00;\-\€###.###.###.###.##0,00)"},
        PatternCase{{"de_DE", NumberField::Percent, false, 0}, "", R"(##############0\%;\-##############0\%)"}));

// Event_Opening sets Format from Type before the Opening signal is emitted; a later change of Type
// leaves Format as it was fixed.
TEST(NumberFieldOpening, OpeningFixesTheFormatAndLeavesTheFieldEnabled) {
    ScopedLocale locale("en_US");
    NumberField field;
    field.Type = NumberField::Percent;
    QString formatAtOpening;
    QObject::connect(&field, &NumberField::Opening, [&] { formatAtOpening = field.Format; });
    field.Event_Opening();
    EXPECT_EQ(formatAtOpening, R"(##############0\%;\-##############0\%)");
    EXPECT_TRUE(field.isEnabled());
    field.Type = NumberField::Currency;
    EXPECT_EQ(field.Format, formatAtOpening);
}

// --- Showing the number by its pattern, and reading it back ----------------------------

struct ShownCase {
    FieldSettings settings;
    const char* typed;
    const char* shown;
    double number;
};

class NumberFieldShownTest : public ::testing::TestWithParam<ShownCase> {
protected:
    ScopedRecordingUi ui;
};

// Opening fixes the pattern first; leaving the field then lays the typed text out, and Number
// reads the same value from the laid-out text.
TEST_P(NumberFieldShownTest, LeavingTheFieldLaysTheNumberOutWithoutChangingIt) {
    const ShownCase& c = GetParam();
    ScopedLocale locale(c.settings.locale);
    NumberField field;
    c.settings.applyTo(field);
    field.Event_Opening();
    field.setText(QString::fromUtf8(c.typed));
    sendFocusOut(&field);
    EXPECT_EQ(field.text(), QString::fromUtf8(c.shown));
    EXPECT_DOUBLE_EQ(field.Number(), c.number);
}

// "-1234567.891" keeps its third decimal though the pattern shows two; texts that are no number
// stay as typed while Number reads their digits, so "1e5" reads as 15 and "--5" as 0.
INSTANTIATE_TEST_SUITE_P(
    Shown, NumberFieldShownTest,
    ::testing::Values(
        ShownCase{{"en_US", NumberField::Currency, true, 2}, "1234.5", "$1,234.50", 1234.5},
        ShownCase{{"en_US", NumberField::Currency, true, 2}, "-1234567.891", "-$1,234,567.891", -1234567.891},
        // No decimal places shown does not round a number that has some.
        ShownCase{{"en_US", NumberField::Standard, false, 0}, "12.5", "12.5", 12.5},
        ShownCase{{"en_US", NumberField::Standard, false, 0}, "0045", "45", 45},
        ShownCase{{"en_US", NumberField::Standard, false, 0}, "-0", "0", 0},
        ShownCase{{"en_US", NumberField::Standard, false, 0}, "", "", 0},
        ShownCase{{"en_US", NumberField::Percent, false, 1}, "12", "12.0%", 12},
        ShownCase{{"de_DE", NumberField::Currency, true, 2}, "1234,5", "€1.234,50", 1234.5},
        ShownCase{{"de_DE", NumberField::Standard, true, 0}, "1234567,25", "1.234.567,25", 1234567.25},
        ShownCase{{"de_DE", NumberField::Custom, false, 0}, "12,5", "12,5", 12.5},
        // A text that is no number stays as typed, for Done to refuse, not laid out as another number.
        ShownCase{{"en_US", NumberField::Standard, false, 0}, "1e5", "1e5", 15},
        ShownCase{{"en_US", NumberField::Currency, true, 2}, "12abc", "12abc", 12},
        ShownCase{{"en_US", NumberField::Standard, false, 0}, "--5", "--5", 0},
        // A separator between groups of three is layout; any other one no more than "e" is.
        ShownCase{{"en_US", NumberField::Standard, false, 0}, "1,234.5", "1234.5", 1234.5},
        ShownCase{{"en_US", NumberField::Standard, false, 0}, "2,5", "2,5", 25},
        ShownCase{{"en_US", NumberField::Standard, false, 0}, "1 5", "1 5", 15}));

// A pattern with its own negative part shows -2.5 as "(2.5)" with no minus; one without a negative
// part prefixes a minus; ";\-" has an empty positive part and gives no text for 5.
TEST(NumberFormat, ANegativeNumberTakesTheNegativePartOrAMinusSign) {
    const QLocale us("en_US");
    EXPECT_EQ(FormatNumber(R"(0.0;\(0.0\))", "-2.5", us), "(2.5)");
    EXPECT_EQ(FormatNumber("#,##0", "-1234", us), "-1,234");
    EXPECT_EQ(FormatNumber(R"(;\-)", "5", us), std::nullopt);
}

struct NumberCase {
    const char* locale;
    const char* text;
    double number;
};

class NumberFieldNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Number drops currency, percent and grouping signs and stops at a second separator: "1.2.3" is
// 1.2, en_US "1,5" is 15, and de_DE "12.5" is 125.
TEST_P(NumberFieldNumberTest, NumberKeepsDigitsMinusAndTheLocalesSeparator) {
    const NumberCase& c = GetParam();
    ScopedLocale locale(c.locale);
    NumberField field;
    field.setText(QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(field.Number(), c.number) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberFieldNumberTest,
                         ::testing::Values(NumberCase{"en_US", "$1,234.50", 1234.5}, NumberCase{"en_US", "12%", 12},
                                           NumberCase{"en_US", "12.5%", 12.5}, NumberCase{"en_US", "-7", -7},
                                           NumberCase{"en_US", "", 0}, NumberCase{"en_US", "-", 0},
                                           NumberCase{"en_US", "1.2.3", 1.2}, NumberCase{"en_US", "1,5", 15},
                                           NumberCase{"de_DE", "€1.234,50", 1234.5}, NumberCase{"de_DE", "12,5", 12.5},
                                           NumberCase{"de_DE", "-0,25", -0.25}, NumberCase{"de_DE", "12.5", 125}));

// A save takes the number only when the text is that number whole, and when a double holds it.
TEST(NumberFieldStorable, ATextThatIsNoNumberOrHasTooManyDigitsIsRefusedByName) {
    ScopedLocale locale("en_US");
    NumberField field;
    field.setObjectName("numAmount");
    // Both refusals name the field by its object name while DisplayName is unset.
    const QString notANumber = "The value of numAmount is not a number.";
    const QString tooManyDigits = "The value of numAmount has too many digits to be stored as a number.";
    const struct {
        QString text;
        QString refusal;
    } cases[] = {
        {"", ""},  // the mandatory check's to refuse
        {"12", ""},
        {"-12.5", ""},
        {"12.", ""},
        {".5", ""},
        {"$1,234.50", ""},
        {QString(300, '9'), ""},  // rounded, as every long number is
        {"--5", notANumber},      // a second minus typed at the start
        {"5-3", notANumber},
        {"1.2.3", notANumber},
        {"-", notANumber},
        {"abc", notANumber},
        // Pasted letters are no layout of the field: dropping them would store another number.
        {"1e5", notANumber},
        {"12abc", notANumber},
        {QString::fromUtf8("1\u0663"), notANumber},  // a digit of another script
        {"12 345", ""},
        {"12%", ""},
        {QString(400, '9'), tooManyDigits},
        {"-" + QString(400, '9'), tooManyDigits},
        {"0." + QString(400, '0') + "1", tooManyDigits},
    };
    // Each text is checked in turn on the same field; only the first 20 characters are printed, as
    // some cases hold hundreds of digits.
    for (const auto& c : cases) {
        field.setText(c.text);
        EXPECT_EQ(field.UnstorableValueMessage(), c.refusal) << c.text.left(20).toStdString();
    }
    // A literal of the field's own pattern is part of its layout.
    field.Format = "0.0 kg";
    // With Format "0.0 kg" the literal " kg" is layout, so "12.5 kg" is taken; with Format cleared
    // the same text is refused.
    field.setText("12.5 kg");
    EXPECT_EQ(field.UnstorableValueMessage(), "");
    field.Format.clear();
    EXPECT_EQ(field.UnstorableValueMessage(), notANumber);
    // The refusal names the field as every message of the field does.
    field.DisplayName = "Amount";
    field.setText("--5");
    EXPECT_EQ(field.UnstorableValueMessage(), "The value of Amount is not a number.");
}

// Number drops every grouping separator and blank, so a number pasted in another spelling was
// stored as another number: "2,5" as 25, "1,25" as 125. Only one that stands between groups of
// three digits of the whole part is layout.
TEST(NumberFieldStorable, AGroupingSeparatorOrBlankCountsOnlyBetweenGroupsOfThreeDigitsOfTheWholePart) {
    // For each locale, texts where grouping separators or blanks sit only between groups of three
    // whole digits are taken; every other placement is refused as not a number.
    const struct {
        const char* locale;
        QStringList taken;
        QStringList refused;
    } cases[] = {
        {"en_US",
         {"1,234.5", "12,345", "1,234,567.25", "-1,234", "1 234", "123 456 789", "$1,234.50", "1,234.", "1,234%"},
         {"2,5", "1,25", "1,2,3", "1 5", "1234,567", "1,,234", "1, 234", "1,234.5,6", "1.234,5", "1,234.567 8",
          "12 ,345", "1$5"}},
        {"de_DE", {"1.234,5", "1 234,5", "12.345"}, {"2.5", "1,2.5", "1.23,5"}},
    };
    // Each locale gets a field built under it, so the separators it checks are that locale's.
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        NumberField field;
        field.setObjectName("numAmount");
        for (const QString& text : c.taken) {
            field.setText(text);
            EXPECT_EQ(field.UnstorableValueMessage().toStdString(), "") << c.locale << " " << text.toStdString();
        }
        for (const QString& text : c.refused) {
            field.setText(text);
            EXPECT_EQ(field.UnstorableValueMessage().toStdString(), "The value of numAmount is not a number.")
                << c.locale << " " << text.toStdString();
        }
    }
}

// A value as the field reads it: its type's name and its text ("qlonglong 5", "double 0.5").
std::string described(const QVariant& value) {
    // A double is printed with 17 significant digits, so 0.07 and 7.000000000000001 differ in the
    // text; a value with no type name prints as "none".
    return std::string(value.typeName() ? value.typeName() : "none") + " " +
           (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 17) : value.toString())
               .toStdString();
}

// A stored number is shown with every digit it holds, and reads back as the value stored, in
// every locale. It once went through a double: 2^53 + 1 showed as 2^53, and a percentage of
// 0.07 as 7.000000000000001.
TEST(NumberFieldStoredValue, IsShownWithEveryDigitAndReadsBackAsStored) {
    // More digits than a double holds, so only a decimal column can store and read it back
    // exactly.
    const QString decimal = "12345678901234567890.1234567890";
    const struct {
        QVariant stored;
        int columnType;
        NumberField::NumberTypes type;
        QString shown;
        QVariant read;
    } cases[] = {
        {12.5, ColumnTypes::Double, NumberField::Standard, "12.5", 12.5},
        {-0.125, ColumnTypes::Double, NumberField::Standard, "-0.125", -0.125},
        {1234567.75, ColumnTypes::Double, NumberField::Standard, "1234567.75", 1234567.75},
        {0.0, ColumnTypes::Double, NumberField::Standard, "0", qint64(0)},
        {0.1234567890123456, ColumnTypes::Double, NumberField::Standard, "0.1234567890123456", 0.1234567890123456},
        {1e20, ColumnTypes::Double, NumberField::Standard, "100000000000000000000", 1e20},
        {320.0, ColumnTypes::Double, NumberField::Standard, "320", qint64(320)},
        {qint64(9007199254740993), ColumnTypes::Int64, NumberField::Standard, "9007199254740993",
         qint64(9007199254740993)},
        {qint64(-9223372036854775807 - 1), ColumnTypes::Int64, NumberField::Standard, "-9223372036854775808",
         qint64(-9223372036854775807 - 1)},
        {decimal, ColumnTypes::Decimal, NumberField::Standard, decimal, decimal},
        // A text with an exponent names a double.
        {"1e5", ColumnTypes::Text, NumberField::Standard, "100000", qint64(100000)},
        {0.07, ColumnTypes::Double, NumberField::Percent, "7", 0.07},
        {0.125, ColumnTypes::Double, NumberField::Percent, "12.5", 0.125},
        {qint64(9007199254740993), ColumnTypes::Int64, NumberField::Percent, "900719925474099300",
         qint64(9007199254740993)},
        {"0.12345678901234567891", ColumnTypes::Decimal, NumberField::Percent, "12.345678901234567891",
         "0.12345678901234567891"},
    };
    // The expected text swaps '.' for each locale's decimal point, so de_DE and fr_FR expect ','
    // in the same digits.
    for (const char* name : {"en_US", "de_DE", "fr_FR"}) {
        ScopedLocale locale(name);
        for (const auto& c : cases) {
            NumberField field;
            field.Type = c.type;
            DatabaseRow row;
            // The column is set on a row and then copied; ShowColumnValue gets a pointer to the
            // copy.
            row.Column("amount").setValue(c.stored);
            const DatabaseColumn column = row.Column("amount");
            field.ShowColumnValue(&column);
            EXPECT_EQ(field.text().toStdString(), QString(c.shown).replace('.', QLocale().decimalPoint()).toStdString())
                << name << " " << described(c.stored);
            // ReadValue asks the callable for the column type and written() gives the value to
            // store; 320.0 reads back as the integer 320, and a percentage shown as "7" reads back
            // as 0.07.
            EXPECT_EQ(described(field.ReadValue([&] { return c.columnType; }).written()), described(c.read))
                << name << " " << described(c.stored);
        }
    }
}

// Whole numbers are read as 64-bit integers, other numbers as doubles where a double holds every
// digit typed; only a decimal column takes more, as text. Once every number was a double, and
// then a decimal lost the zeros that ended its fraction.
TEST(NumberFieldTypedValue, IsReadWithEveryDigitTheColumnHolds) {
    ScopedLocale locale("en_US");
    const struct {
        QString typed;
        int columnType;
        NumberField::NumberTypes type;
        QVariant read;
    } cases[] = {
        {"9007199254740993", ColumnTypes::Int64, NumberField::Standard, qint64(9007199254740993)},
        {"9007199254740993", ColumnTypes::Double, NumberField::Standard, qint64(9007199254740993)},
        {"-0", ColumnTypes::Integer, NumberField::Standard, qint64(0)},
        {"1,234", ColumnTypes::Integer, NumberField::Standard, qint64(1234)},
        {"12.50", ColumnTypes::Integer, NumberField::Standard, 12.5},
        {"0.1", ColumnTypes::Decimal, NumberField::Standard, 0.1},
        {"0.1234567890123456", ColumnTypes::Double, NumberField::Standard, 0.1234567890123456},
        {"12345678901234567890.1234567890", ColumnTypes::Decimal, NumberField::Standard,
         "12345678901234567890.1234567890"},
        {"12345678901234567890.1234567890", ColumnTypes::Currency, NumberField::Standard,
         "12345678901234567890.1234567890"},
        // The zeros that end a fraction are digits typed, which a decimal keeps.
        {"0.10", ColumnTypes::Decimal, NumberField::Standard, "0.10"},
        {"0.10", ColumnTypes::Double, NumberField::Standard, 0.1},
        {"-0.0", ColumnTypes::Decimal, NumberField::Standard, "0.0"},
        {"12345678901234567890.1234567890", ColumnTypes::Double, NumberField::Standard, 12345678901234567890.0},
        {"99999999999999999999", ColumnTypes::Decimal, NumberField::Standard, "99999999999999999999"},
        {"50", ColumnTypes::Double, NumberField::Percent, 0.5},
        {"7", ColumnTypes::Double, NumberField::Percent, 0.07},
        {"200", ColumnTypes::Double, NumberField::Percent, qint64(2)},
    };
    // "12.50" in an integer column reads as the double 12.5, and a percentage of "200" reads as
    // the integer 2.
    for (const auto& c : cases) {
        NumberField field;
        field.Type = c.type;
        field.setText(c.typed);
        EXPECT_EQ(described(field.ReadValue([&] { return c.columnType; }).written()), described(c.read))
            << c.typed.toStdString() << " in a column of type " << c.columnType;
    }
}

// --- Range check ---------------------------------------------------------------------

class NumberFieldRangeTest : public ::testing::Test {
protected:
    // The window is the parent and owns the field; bounds are 1 to 10, and FocusLost is written
    // into the recorded events so its order after any beep and message is checked.
    NumberFieldRangeTest() {
        window.resize(200, 100);
        field = new NumberField(&window);
        field->setObjectName("numAmount");
        field->DisplayName = "Amount";
        field->MinimumValue = 1;
        field->MaximumValue = 10;
        QObject::connect(field, &NumberField::FocusLost, [this] { ui->events << "focus lost"; });
    }

    // The field loses the focus holding `text`.
    void leaveWith(const QString& text) {
        // Events are cleared before each leave, so each case sees only its own.
        ui->events.clear();
        field->setText(text);
        sendFocusOut(field);
    }

    ScopedLocale locale{"en_US"};
    ScopedRecordingUi ui;
    QWidget window;
    NumberField* field;
};

// The bounds are inclusive: 1 and 10 pass, and a value outside is reported but left in the field
// as typed.
TEST_F(NumberFieldRangeTest, AValueOutsideTheInclusiveBoundsIsReportedAndKept) {
    struct Case {
        const char* text;
        QStringList events;
    };
    const Case cases[] = {
        {"0.5", {"beep", "message: The value of Amount cannot be less than 1.", "focus lost"}},
        {"11", {"beep", "message: The value of Amount cannot be greater than 10.", "focus lost"}},
        {"1", {"focus lost"}},
        {"10", {"focus lost"}},
        {"5.5", {"focus lost"}},
    };
    for (const Case& c : cases) {
        leaveWith(c.text);
        EXPECT_EQ(ui->events, c.events) << c.text;
        EXPECT_EQ(field->text(), c.text);
    }
}

// Equal bounds turn the check off, including both bounds at 0, so 100 and -100 give only the
// focus-lost event.
TEST_F(NumberFieldRangeTest, EqualBoundsMeanNoCheck) {
    for (double bound : {0.0, 5.0}) {
        field->MinimumValue = field->MaximumValue = bound;
        leaveWith("100");
        leaveWith("-100");
        EXPECT_EQ(ui->events, QStringList{"focus lost"});
    }
}

// The Error hook gets 2 for a value below the minimum and 1 for one above the maximum; a non-empty
// answer replaces the message, and an empty one leaves no beep and no message.
TEST_F(NumberFieldRangeTest, TheOwnersAnswerForTheCodeReplacesTheMessage) {
    QList<int> codes;
    QString answer = "Out of range";
    field->Error = [&](int code) {
        codes << code;
        return answer;
    };
    leaveWith("0");
    leaveWith("12");
    EXPECT_EQ(codes, (QList<int>{2, 1}));
    EXPECT_EQ(ui->events, (QStringList{"beep", "message: Out of range", "focus lost"}));

    answer.clear();
    leaveWith("12");
    EXPECT_EQ(ui->events, QStringList{"focus lost"});
    EXPECT_EQ(field->text(), "12");
}

// With DisplayName cleared the object name is used, and the bound is written "0.5" even though the
// de_DE field reads "0,25".
TEST_F(NumberFieldRangeTest, TheMessageNamesTheFieldAndTheBoundWithoutTheLocale) {
    ScopedLocale german("de_DE");
    field->DisplayName.clear();
    field->MinimumValue = 0.5;
    leaveWith("0,25");
    EXPECT_EQ(ui->messages, QStringList{"The value of numAmount cannot be less than 0.5."});
}

// The window is shown and made active so a real focus move to the other field runs the check; one
// message is shown and the focus returns to the field.
TEST_F(NumberFieldRangeTest, TheFieldTakesTheFocusBack) {
    auto* other = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    field->setText("20");
    other->setFocus();
    EXPECT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(field->hasFocus());
}

// A message box that takes the focus from the field, as a real one does.
class FocusTakingUi : public RecordingUiServices {
public:
    // The field the box sends its focus-out to; it must be set before any message is shown.
    QWidget* field = nullptr;
    void messageBox(const QString& text) override {
        RecordingUiServices::messageBox(text);
        // Three nested boxes are proof enough of a loop; stop there.
        if (++depth_ <= 3) sendFocusOut(field, Qt::ActiveWindowFocusReason);
        --depth_;
    }

private:
    int depth_ = 0;
};

TEST(NumberFieldRange, ItsOwnMessageTakingTheFocusDoesNotCheckAgain) {
    ScopedLocale locale("en_US");
    auto ui = std::make_unique<FocusTakingUi>();
    FocusTakingUi* recorder = ui.get();
    // install returns the services it replaces; they are put back at the end of the test.
    auto previous = ui::install(std::move(ui));
    NumberField field;
    recorder->field = &field;
    field.MaximumValue = 10;
    int focusLost = 0;
    QObject::connect(&field, &NumberField::FocusLost, [&] { ++focusLost; });
    field.setText("11");
    sendFocusOut(&field);
    // Only one message and one FocusLost: the focus-out the message box caused does not run the
    // range check again.
    EXPECT_EQ(recorder->messages.size(), 1);
    EXPECT_EQ(focusLost, 1);
    ui::install(std::move(previous));
}

// Both fields hold 99 above a maximum of 10; moving from the first to the second shows one message
// and returns the focus to the first, and the second's loss of focus that this causes raises no
// second message.
TEST(NumberFieldRange, TwoFieldsOutOfRangeDoNotTakeTheFocusFromEachOther) {
    ScopedLocale locale("en_US");
    ScopedRecordingUi ui;
    QWidget window;
    auto* first = new NumberField(&window);
    auto* second = new NumberField(&window);
    for (NumberField* field : {first, second}) {
        field->MaximumValue = 10;
        field->setText("99");
    }
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    second->setFocus();
    EXPECT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(first->hasFocus());
}

}  // namespace
