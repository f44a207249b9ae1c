#pragma once

#include <QButtonGroup>
#include <QStringList>
#include <QWidget>

class QRadioButton;

// Radio buttons stacked vertically, sharing the group's height evenly; one of
// them is chosen at a time.
class RadioButtonGroup : public QWidget {
    Q_OBJECT
public:
    explicit RadioButtonGroup(QWidget* parent = nullptr);

    // Replaces the buttons with one per caption; the first is chosen.
    void setItems(const QStringList& captions);
    int Count() const { return int(buttons_.size()); }
    QRadioButton* ItemAt(int index) const;

    // The chosen button's position, or -1.
    int SelectedIndex() const;
    void setSelectedIndex(int index);

private:
    QButtonGroup group_;
    QList<QRadioButton*> buttons_;
};
