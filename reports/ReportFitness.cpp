/*
 * Builds the report's layout in its constructor: a page header with the title, date, name,
 * captions and rules, a body of one table row for each reading, and a footer with the page number.
 * Each kColumns entry names, through a pointer to member, the member that stores each of its
 * controls, so one loop for each kind of control both creates and records them. Body fields and
 * the name label are held to the room between rules. lblName takes its text from myName just
 * before printing.
 */
#include "reports/ReportFitness.h"

namespace {

struct Box {
    double left, top, width, height;
};

// align takes one of the L, C and R alignments defined below.
struct TextLook {
    double size;
    bool bold;
    bool underline;
    int align;
};

constexpr int L = ReportTextControl::AlignLeft;
constexpr int C = ReportTextControl::AlignCentre;
constexpr int R = ReportTextControl::AlignRight;

// Every text control gets the same font and middle vertical alignment; only size, weight,
// underline and horizontal alignment differ. The section takes the control, and the returned
// pointer is what the report keeps.
template <typename Control>
Control* addText(ReportSection& section, const char* name, Box box, TextLook look) {
    auto control = std::make_unique<Control>(QLatin1String(name));
    control->Left = box.left;
    control->Top = box.top;
    control->Width = box.width;
    control->Height = box.height;
    control->TextFont = QStringLiteral("Helvetica");
    control->TextSize = look.size;
    control->Bold = look.bold;
    control->Underline = look.underline;
    control->TextAlign = look.align;
    control->VerticalAlign = ReportTextControl::AlignMiddle;
    return section.AddControl(std::move(control));
}

ReportLabel* addLabel(ReportSection& section, const char* name, Box box, const char* text, TextLook look) {
    ReportLabel* label = addText<ReportLabel>(section, name, box, look);
    label->Text = QString::fromUtf8(text);
    return label;
}

ReportField* addField(ReportSection& section, const char* name, Box box, const char* column, TextLook look) {
    ReportField* field = addText<ReportField>(section, name, box, look);
    field->DataField = QLatin1String(column);
    return field;
}

ReportLineShape* addLine(ReportSection& section, const char* name, double x1, double y1, double x2, double y2) {
    auto line = std::make_unique<ReportLineShape>(QLatin1String(name));
    line->X1 = x1;
    line->Y1 = y1;
    line->X2 = x2;
    line->Y2 = y2;
    line->LineColor = Qt::black;
    return section.AddControl(std::move(line));
}

using F = ReportFitness;

// A property of the report and the name of the control it holds.
template <typename Control>
struct Named {
    // A pointer to a ReportFitness member: the constructor stores the created control there
    // through this->*property.
    Control* F::*property = nullptr;
    const char* name = nullptr;
};

struct Caption {
    Named<ReportLabel> label;
    const char* text;
    Box box;
    int align;
};

struct Value {
    Named<ReportField> field;
    const char* column;
    Box box;
    int align;
};

// The table's columns, right to left as the layout makes their controls. Each column's
// right edge is a rule in the header and in every row (the amount column's twice in the
// rows); its left edge is the next column's right rule, the last one's the table's left rule.
struct Column {
    double rightRule;
    Named<ReportLineShape> headerRule;
    Named<ReportLineShape> bodyRule;
    // Left null for every column except the amount column; the body loop skips a null property.
    Named<ReportLineShape> secondBodyRule;
    Caption caption;
    Value value;
};

// The order matters: leftRuleOf takes the next entry's rightRule as a column's left edge, so
// entries run from the rightmost rule (7.25) down to the leftmost (1.9).
constexpr Column kColumns[] = {
    {.rightRule = 7.25,
     .headerRule = {&F::LineShape10, "LineShape10"},
     .bodyRule = {&F::LineShape22, "LineShape22"},
     .caption = {{&F::lblComment, "lblComment"}, "Comment", {5.9, 0.59, 1.25, 0.14}, C},
     .value = {{&F::fldComment, "fldComment"}, "Comment", {5.9, 0.05, 1.25, 0.14}, L}},
    {.rightRule = 5.8,
     .headerRule = {&F::LineShape8, "LineShape8"},
     .bodyRule = {&F::LineShape19, "LineShape19"},
     .caption = {{&F::lblIntensity, "lblIntensity"}, "Intensity", {5.1, 0.59, 0.5, 0.14}, C},
     .value = {{&F::fldIntensity, "fldIntensity"}, "Intensity", {5.1, 0.05, 0.5, 0.14}, C}},
    {.rightRule = 5.0,
     .headerRule = {&F::LineShape6, "LineShape6"},
     .bodyRule = {&F::LineShape18, "LineShape18"},
     .caption = {{&F::lblActivity, "lblActivity"}, "Activity", {4.0, 0.59, 0.9, 0.14}, C},
     .value = {{&F::fldActivity, "fldActivity"}, "Activity", {4.0, 0.05, 0.9, 0.14}, C}},
    {.rightRule = 3.9,
     .headerRule = {&F::LineShape5, "LineShape5"},
     .bodyRule = {&F::LineShape17, "LineShape17"},
     .caption = {{&F::lblMeasureType, "lblMeasureType"}, "Measurement Type", {2.9, 0.59, 0.9, 0.14}, C},
     .value = {{&F::fldMeasureType, "fldMeasureType"}, "MeasureType", {2.9, 0.05, 0.9, 0.14}, C}},
    {.rightRule = 2.79,
     .headerRule = {&F::LineShape3, "LineShape3"},
     .bodyRule = {&F::LineShape15, "LineShape15"},
     .secondBodyRule = {&F::LineShape14, "LineShape14"},
     .caption = {{&F::lblAmount, "lblAmount"}, "Amount", {1.94, 0.59, 0.75, 0.14}, C},
     .value = {{&F::fldAmount, "fldAmount"}, "Amount", {1.94, 0.05, 0.75, 0.14}, C}},
    {.rightRule = 1.9,
     .headerRule = {&F::LineShape2, "LineShape2"},
     .bodyRule = {&F::LineShape13, "LineShape13"},
     .caption = {{&F::lblDateTime, "lblDateTime"}, "Date and Time", {0.78, 0.59, 0.62, 0.14}, L},
     .value = {{&F::fldDateTime, "fldDateTime"}, "DateTime", {0.82, 0.05, 1.0, 0.14}, L}},
};
constexpr double TableLeft = 0.74;
// The first entry is the rightmost column, so its rule is the table's right edge, 7.25.
constexpr double TableRight = kColumns[0].rightRule;

// How far a reading's value keeps from its column's rules.
constexpr double RuleClearance = 0.03;

// For the amount column (index 4) the left rule is entry 5's, 1.9; for the last column (index 5)
// it is TableLeft, 0.74.
double leftRuleOf(std::size_t column) {
    return column + 1 < std::size(kColumns) ? kColumns[column + 1].rightRule : TableLeft;
}

}  // namespace

ReportFitness::ReportFitness() {
    ReportSection& h = PageHeader;
    h.Height = 0.76;
    lblMyName = addLabel(h, "lblMyName", {2.83, 0.3, 0.56, 0.14}, "Name:", {16, true, false, R});
    lblName = addLabel(h, "lblName", {3.42, 0.29, 1.26, 0.15}, "Name", {16, true, true, L});
    // The handler sets the text at print time, so the value myName holds then is the one drawn.
    lblName->BeforePrinting = [this](ReportLabel& label) { lblName_BeforePrinting(label); };
    // A long name is cut where the table ends, as the values in its cells are.
    lblName->setTextRoom(TableLeft, TableRight);
    dlReportDate = addText<ReportDateLabel>(h, "dlReportDate", {1.93, 0.29, 0.76, 0.15}, {16, true, true, L});
    lblVantrelReport = addLabel(h, "lblVantrelReport", {0.8, 0.3, 1.09, 0.14}, "Vantrel Report:", {16, true, false, L});
    for (const Column& c : kColumns)
        this->*c.headerRule.property = addLine(h, c.headerRule.name, c.rightRule, 0.56, c.rightRule, 0.76);
    for (const Column& c : kColumns) {
        const Caption& caption = c.caption;
        this->*caption.label.property =
            addLabel(h, caption.label.name, caption.box, caption.text, {12, true, false, caption.align});
    }
    LineShape1 = addLine(h, "LineShape1", TableLeft, 0.56, TableLeft, 0.76);
    LineShape11 = addLine(h, "LineShape11", TableLeft, 0.56, TableRight, 0.56);

    ReportSection& b = Body;
    b.Height = 0.23;
    // Rules at 0 and at the body's height, 0.23, frame each reading's row.
    LineShape7 = addLine(b, "LineShape7", 0.75, 0, TableRight, 0);
    LineShape24 = addLine(b, "LineShape24", 0.75, -0.01, 7.26, -0.01);
    LineShape12 = addLine(b, "LineShape12", TableLeft, 0.01, 0.75, 0.24);
    LineShape23 = addLine(b, "LineShape23", 0.75, 0.23, TableRight, 0.23);
    for (const Column& c : kColumns) {
        this->*c.bodyRule.property = addLine(b, c.bodyRule.name, c.rightRule, 0.01, c.rightRule, 0.25);
        // Only the amount column has a second rule, drawn from -0.01 to 0.24 beside its first.
        if (c.secondBodyRule.property)
            this->*c.secondBodyRule.property = addLine(b, c.secondBodyRule.name, c.rightRule, -0.01, c.rightRule, 0.24);
    }
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        const Value& value = kColumns[i].value;
        ReportField* field = addField(b, value.field.name, value.box, value.column, {12, false, false, value.align});
        // A value too long for its column is cut before the rules, never drawn across them.
        field->setTextRoom(leftRuleOf(i) + RuleClearance, kColumns[i].rightRule - RuleClearance);
        this->*value.field.property = field;
    }

    ReportSection& f = PageFooter;
    f.Height = 0.6;
    lblPage = addLabel(f, "lblPage", {5.99, 0.1, 0.41, 0.14}, "Page #", {12, false, false, R});
    PageNumberLabel1 = addText<ReportPageNumberLabel>(f, "PageNumberLabel1", {6.43, 0.1, 0.78, 0.14}, {12, false, false, L});

    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddDetail(Body);
}

// Reads myName each time the label is printed, not once at construction.
void ReportFitness::lblName_BeforePrinting(ReportLabel&) { lblName->Text = myName; }
