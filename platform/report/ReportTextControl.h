#pragma once

#include "platform/report/LineShaper.h"
#include "platform/report/ReportControl.h"

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <limits>
#include <optional>

// A control that prints its text on one line in its box; line breaks in the text print as
// blanks. A text may run past the box's edges, as many of a layout's boxes are narrower
// than their texts, but only as far as its room: a text wider than its room is cut there
// with an ellipsis, however long it is. The room is the page's width unless the layout
// narrows it.
class ReportTextControl : public ReportControl {
public:
    using ReportControl::ReportControl;

    enum Alignment { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
    enum VerticalAlignment { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 };

    double Left = 0, Top = 0, Width = 0, Height = 0;
    QString TextFont = QStringLiteral("Helvetica");
    // The font of outline emoji (scripts/deps.sh installs it), drawn where TextFont has no glyph.
    static constexpr QLatin1StringView EmojiFont{"Symbola"};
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

    // The stretch of the line, in inches from the section's left edge, that the text may cover.
    void setTextRoom(double left, double right) {
        roomLeft_ = left;
        roomRight_ = right;
    }

    void prepare(ReportRun& run) override;
    void draw(ReportRun& run, double top) override;

protected:
    // The text to print for the present page and row, as UTF-8, valid until the next call.
    virtual QByteArrayView text(const ReportRun& run) = 0;

private:
    double roomLeft_ = 0;
    double roomRight_ = std::numeric_limits<double>::infinity();

    QRectF box_;
    double from_ = 0, to_ = 0;  // where the text may start and end on the device, within the page
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    double baseline_ = 0;  // from the box's top
    std::optional<LineShaper> shaper_;
};
