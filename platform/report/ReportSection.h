#pragma once

#include "platform/report/ReportControl.h"

#include <memory>
#include <vector>

struct ReportRun;

// A band of a report, the page's full width and `Height` inches tall, holding its
// controls in drawing order.
class ReportSection {
public:
    explicit ReportSection(QString name) : name_(std::move(name)) {}

    const QString& Name() const { return name_; }
    double Height = 0;

    // Adds a control and returns it, so that its owner can keep a typed pointer to it.
    template <typename Control>
    Control* AddControl(std::unique_ptr<Control> control) {
        Control* added = control.get();
        controls_.push_back(std::move(control));
        return added;
    }

    void prepare(ReportRun& run);
    void draw(ReportRun& run, double top);

private:
    QString name_;
    std::vector<std::unique_ptr<ReportControl>> controls_;
};
