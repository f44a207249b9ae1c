#pragma once

#include <QIcon>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

// A row of joined push segments; pressing one reports its position. The
// segments are laid out by the owner; each has a caption, an icon and an
// enabled state.
class SegmentedButton : public QWidget {
    Q_OBJECT
public:
    // 0: one segment stays selected, 1: any stay selected, 2: none stays selected.
    enum SelectionStyles { SelectOne = 0, SelectAny = 1, SelectNone = 2 };

    explicit SegmentedButton(QWidget* parent = nullptr);

    int AddSegment(const QString& caption, const QIcon& icon = {});
    int SegmentCount() const { return int(segments_.size()); }

    QString SegmentCaption(int index) const;
    void setSegmentCaption(int index, const QString& caption);
    bool SegmentEnabled(int index) const;
    void setSegmentEnabled(int index, bool enabled);
    QIcon SegmentIcon(int index) const;
    void setSegmentIcon(int index, const QIcon& icon);

    SelectionStyles SelectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyles style);

    // The segment's own button, for painting and tests.
    QToolButton* segmentWidget(int index) const;

signals:
    void Pressed(int segmentIndex);

private:
    void checkIndex(int index) const;

    QHBoxLayout* layout_;
    QList<QToolButton*> segments_;
    SelectionStyles selectionStyle_ = SelectNone;
};
