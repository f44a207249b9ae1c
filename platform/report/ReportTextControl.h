#pragma once

#include "platform/report/ReportControl.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <optional>

// A control that prints one line of text in its box. The text is never clipped to the
// box: a long text runs on past its edges, as the layout's boxes are narrower than many
// of their texts.
class ReportTextControl : public ReportControl {
public:
    using ReportControl::ReportControl;

    enum Alignment { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
    enum VerticalAlignment { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 };

    double Left = 0, Top = 0, Width = 0, Height = 0;
    QString TextFont = QStringLiteral("Helvetica");
    // In the default font unit a size is two thirds of a point, the size at which a
    // layout's texts fit the boxes it gives them.
    double TextSize = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor TextColor = Qt::black;
    bool HasBackColor = false;
    QColor BackColor = Qt::white;
    int TextAlign = AlignLeft;
    int VerticalAlign = AlignMiddle;

    void prepare(const ReportRun& run) override;
    void draw(ReportRun& run, double top) override;

protected:
    // The text to print for the present page and row.
    virtual QString text(const ReportRun& run) = 0;

private:
    QRectF box_;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    double baseline_ = 0;  // from the box's top
};
