#pragma once

#include "platform/report/ReportTextControl.h"

// The value of the column DataField in each row, as the row set gives it as text.
class ReportField : public ReportTextControl {
public:
    using ReportTextControl::ReportTextControl;

    QString DataField;

    // Finds the field's column among the row set's columns; a missing one is a DatabaseException.
    void prepare(ReportRun& run) override;

protected:
    QByteArrayView text(const ReportRun& run) override;

private:
    int column_ = -1;
};
