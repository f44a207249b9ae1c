#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"
#include "platform/ui/LongTextEdit.h"

namespace FormBind {

// A multi-line text entry bound to a column; it starts disabled. It shows and reads the column's
// text exactly, of any length (LongTextEdit).
class TextArea : public LongTextEdit, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    bool HasValue() const override { return !document()->isEmpty(); }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    void SetEditable(bool editable) override;
    std::optional<int> FirstFocusTabIndex() const override { return TabIndex; }
    void Event_Opening() override;

signals:
    void TextChanged();
    void Opening();

private:
    void Event_TextChanged();
};

}  // namespace FormBind
