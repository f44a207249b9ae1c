#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"

#include <QPlainTextEdit>

namespace FormBind {

// A multi-line text entry bound to a column; it starts disabled.
class TextArea : public QPlainTextEdit, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }

    bool HasValue() const override { return !toPlainText().isEmpty(); }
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
