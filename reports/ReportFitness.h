#pragma once

#include "platform/report/ReportDateLabel.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportField.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportLineShape.h"
#include "platform/report/ReportPageNumberLabel.h"
#include "platform/report/ReportSection.h"

// The readings report: a title line with the date and the user's name and the column
// captions on every page, one framed row per reading, and the page number at the foot.
// Positions are in inches.
class ReportFitness : public ReportEngine {
public:
    ReportFitness();

    ReportSection PageHeader{QStringLiteral("PageHeader")};
    ReportSection Body{QStringLiteral("Body")};
    ReportSection PageFooter{QStringLiteral("PageFooter")};

    ReportLabel* lblMyName;
    ReportLabel* lblName;
    ReportDateLabel* dlReportDate;
    ReportLabel* lblVantrelReport;
    ReportLineShape *LineShape10, *LineShape8, *LineShape6, *LineShape5, *LineShape3, *LineShape2;
    ReportLabel *lblComment, *lblIntensity, *lblActivity, *lblMeasureType, *lblAmount, *lblDateTime;
    ReportLineShape *LineShape1, *LineShape11;

    ReportLineShape *LineShape7, *LineShape24, *LineShape12, *LineShape23, *LineShape22, *LineShape19, *LineShape18,
        *LineShape17, *LineShape15, *LineShape14, *LineShape13;
    ReportField *fldComment, *fldIntensity, *fldActivity, *fldMeasureType, *fldAmount, *fldDateTime;

    ReportLabel* lblPage;
    ReportPageNumberLabel* PageNumberLabel1;

    // The user's name, printed in the header of every page.
    QString myName;

    // Puts the user's name into the header each time a page's header is drawn.
    void lblName_BeforePrinting(ReportLabel& label);
};
