#pragma once

#include <QString>

struct ReportRun;

// One thing a report section draws: a text or a line. Positions and sizes are in
// inches from the top left corner of the control's section.
class ReportControl {
public:
    explicit ReportControl(QString name) : name_(std::move(name)) {}
    virtual ~ReportControl() = default;
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;

    const QString& Name() const { return name_; }

    // Called once when a run knows its device: turns inches into the device's units.
    virtual void prepare(ReportRun& run) = 0;
    // Draws the control for a section whose top lies `top` device units down the page.
    virtual void draw(ReportRun& run, double top) = 0;

private:
    QString name_;
};
