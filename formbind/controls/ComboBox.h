#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/controls/OpeningHandler.h"

#include <QComboBox>

namespace FormBind {

// An editable combo box bound to a text column; it starts disabled.
class ComboBox : public QComboBox, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    QString Text() const { return currentText(); }
    void setText(const QString& text) { setEditText(text); }

    bool HasValue() const override { return !currentText().isEmpty(); }
    QWidget* widget() override { return this; }
    void Event_Opening() override;

signals:
    void SelectionChanged();
    void TextChanged();
    void Opening();

private:
    void Event_SelectionChanged();
    void Event_TextChanged();
};

}  // namespace FormBind
