/*
 * Builds a row of tool buttons with no margins or spacing, one per added segment, each reporting
 * its own position through Pressed when clicked. Every per-segment getter and setter validates the
 * index through checkIndex first. The selection style only decides whether segments are checkable,
 * and switching it to SelectNone clears any checked state.
 */
#include "platform/ui/SegmentedButton.h"

#include "platform/Exceptions.h"

#include <QHBoxLayout>
#include <QToolButton>

SegmentedButton::SegmentedButton(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

int SegmentedButton::AddSegment(const QString& caption, const QIcon& icon) {
    auto* segment = new QToolButton(this);
    segment->setText(caption);
    segment->setIcon(icon);
    // Without an icon, text-only style keeps an empty icon slot from taking space beside the
    // caption.
    segment->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // SelectOne and SelectAny both make the segment checkable; only SelectNone differs here.
    segment->setCheckable(selectionStyle_ != SelectNone);
    segment->setFocusPolicy(Qt::NoFocus);
    // The index is the count before appending, so the first segment is 0 and the third is 2; it is
    // captured by value so each click reports its own position.
    const int index = int(segments_.size());
    connect(segment, &QToolButton::clicked, this, [this, index] { emit Pressed(index); });
    segments_ << segment;
    layout_->addWidget(segment);
    return index;
}

QString SegmentedButton::SegmentCaption(int index) const {
    checkIndex(index);
    return segments_[index]->text();
}

void SegmentedButton::setSegmentCaption(int index, const QString& caption) {
    checkIndex(index);
    segments_[index]->setText(caption);
}

bool SegmentedButton::SegmentEnabled(int index) const {
    checkIndex(index);
    return segments_[index]->isEnabled();
}

void SegmentedButton::setSegmentEnabled(int index, bool enabled) {
    checkIndex(index);
    segments_[index]->setEnabled(enabled);
}

QIcon SegmentedButton::SegmentIcon(int index) const {
    checkIndex(index);
    return segments_[index]->icon();
}

void SegmentedButton::setSegmentIcon(int index, const QIcon& icon) {
    checkIndex(index);
    segments_[index]->setIcon(icon);
    // The style is recomputed because the new icon may be null where the old one was not, or the
    // reverse.
    segments_[index]->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
}

void SegmentedButton::setSelectionStyle(SelectionStyles style) {
    selectionStyle_ = style;
    for (QToolButton* segment : segments_) {
        segment->setCheckable(style != SelectNone);
        // Turning checking off would otherwise leave a segment shown as pressed with no way to
        // release it.
        if (style == SelectNone) segment->setChecked(false);
    }
}

QToolButton* SegmentedButton::segmentWidget(int index) const {
    checkIndex(index);
    return segments_[index];
}

// Throws for a negative index or one at or past SegmentCount.
void SegmentedButton::checkIndex(int index) const {
    if (index < 0 || index >= segments_.size())
        throw OutOfBoundsException(QStringLiteral("The segmented button has no segment %1.").arg(index));
}
