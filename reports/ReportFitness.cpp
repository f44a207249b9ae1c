#include "reports/ReportFitness.h"

namespace {

struct Box {
    double left, top, width, height;
};

struct TextLook {
    double size;
    bool bold;
    bool underline;
    int align;
};

constexpr int L = ReportTextControl::AlignLeft;
constexpr int C = ReportTextControl::AlignCentre;
constexpr int R = ReportTextControl::AlignRight;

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

}  // namespace

ReportFitness::ReportFitness() {
    const TextLook title{16, true, false, L};
    const TextLook caption{12, true, false, C};
    ReportSection& h = PageHeader;
    h.Height = 0.76;
    lblMyName = addLabel(h, "lblMyName", {2.83, 0.3, 0.56, 0.14}, "Name:", {16, true, false, R});
    lblName = addLabel(h, "lblName", {3.42, 0.29, 1.26, 0.15}, "Name", {16, true, true, L});
    lblName->BeforePrinting = [this](ReportLabel& label) { lblName_BeforePrinting(label); };
    dlReportDate = addText<ReportDateLabel>(h, "dlReportDate", {1.93, 0.29, 0.76, 0.15}, {16, true, true, L});
    lblVantrelReport = addLabel(h, "lblVantrelReport", {0.8, 0.3, 1.09, 0.14}, "Vantrel Report:", title);
    LineShape10 = addLine(h, "LineShape10", 7.25, 0.56, 7.25, 0.76);
    LineShape8 = addLine(h, "LineShape8", 5.8, 0.56, 5.8, 0.76);
    LineShape6 = addLine(h, "LineShape6", 5.0, 0.56, 5.0, 0.76);
    LineShape5 = addLine(h, "LineShape5", 3.9, 0.56, 3.9, 0.76);
    LineShape3 = addLine(h, "LineShape3", 2.79, 0.56, 2.79, 0.76);
    LineShape2 = addLine(h, "LineShape2", 1.9, 0.56, 1.9, 0.76);
    lblComment = addLabel(h, "lblComment", {5.9, 0.59, 1.25, 0.14}, "Comment", caption);
    lblIntensity = addLabel(h, "lblIntensity", {5.1, 0.59, 0.5, 0.14}, "Intensity", caption);
    lblActivity = addLabel(h, "lblActivity", {4.0, 0.59, 0.9, 0.14}, "Activity", caption);
    lblMeasureType = addLabel(h, "lblMeasureType", {2.9, 0.59, 0.9, 0.14}, "Measurement Type", caption);
    lblAmount = addLabel(h, "lblAmount", {1.94, 0.59, 0.75, 0.14}, "Amount", caption);
    lblDateTime = addLabel(h, "lblDateTime", {0.78, 0.59, 0.62, 0.14}, "Date and Time", {12, true, false, L});
    LineShape1 = addLine(h, "LineShape1", 0.74, 0.56, 0.74, 0.76);
    LineShape11 = addLine(h, "LineShape11", 0.74, 0.56, 7.25, 0.56);

    const TextLook value{12, false, false, C};
    ReportSection& b = Body;
    b.Height = 0.23;
    LineShape7 = addLine(b, "LineShape7", 0.75, 0, 7.25, 0);
    LineShape24 = addLine(b, "LineShape24", 0.75, -0.01, 7.26, -0.01);
    LineShape12 = addLine(b, "LineShape12", 0.74, 0.01, 0.75, 0.24);
    LineShape23 = addLine(b, "LineShape23", 0.75, 0.23, 7.25, 0.23);
    LineShape22 = addLine(b, "LineShape22", 7.25, 0.01, 7.25, 0.25);
    LineShape19 = addLine(b, "LineShape19", 5.8, 0.01, 5.8, 0.25);
    LineShape18 = addLine(b, "LineShape18", 5.0, 0.01, 5.0, 0.25);
    LineShape17 = addLine(b, "LineShape17", 3.9, 0.01, 3.9, 0.25);
    LineShape15 = addLine(b, "LineShape15", 2.79, 0.01, 2.79, 0.25);
    LineShape14 = addLine(b, "LineShape14", 2.79, -0.01, 2.79, 0.24);
    LineShape13 = addLine(b, "LineShape13", 1.9, 0.01, 1.9, 0.25);
    fldComment = addField(b, "fldComment", {5.9, 0.05, 1.25, 0.14}, "Comment", {12, false, false, L});
    fldIntensity = addField(b, "fldIntensity", {5.1, 0.05, 0.5, 0.14}, "Intensity", value);
    fldActivity = addField(b, "fldActivity", {4.0, 0.05, 0.9, 0.14}, "Activity", value);
    fldMeasureType = addField(b, "fldMeasureType", {2.9, 0.05, 0.9, 0.14}, "MeasureType", value);
    fldAmount = addField(b, "fldAmount", {1.94, 0.05, 0.75, 0.14}, "Amount", value);
    fldDateTime = addField(b, "fldDateTime", {0.82, 0.05, 1.0, 0.14}, "DateTime", {12, false, false, L});

    ReportSection& f = PageFooter;
    f.Height = 0.6;
    lblPage = addLabel(f, "lblPage", {5.99, 0.1, 0.41, 0.14}, "Page #", {12, false, false, R});
    PageNumberLabel1 = addText<ReportPageNumberLabel>(f, "PageNumberLabel1", {6.43, 0.1, 0.78, 0.14}, {12, false, false, L});

    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddDetail(Body);
}

void ReportFitness::lblName_BeforePrinting(ReportLabel&) { lblName->Text = myName; }
