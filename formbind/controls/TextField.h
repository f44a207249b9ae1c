/*
 * Declares a one-line entry that a table connection fills from a column and reads back as plain
 * text. It offers its tab index for first focus when a row is edited.
 */
#pragma once

#include "formbind/controls/BoundEntryControl.h"

#include <QLineEdit>

namespace FormBind {

// A one-line text entry bound to a column.
class TextField : public QLineEdit, public BoundEntryControl {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    // Only the empty string counts as no value, so a text of blanks such as "  " still holds one.
    bool HasValue() const override { return !text().isEmpty(); }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    void SetEditable(bool editable) override;
    std::optional<int> FirstFocusTabIndex() const override { return TabIndex; }

signals:
    void TextChanged();

private:
    void Event_TextChanged();
};

}  // namespace FormBind
