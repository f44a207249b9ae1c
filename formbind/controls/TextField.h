#pragma once

#include "formbind/controls/BoundEntryControl.h"

#include <QLineEdit>

namespace FormBind {

// A one-line text entry bound to a column.
class TextField : public QLineEdit, public BoundEntryControl {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    bool HasValue() const override { return !text().isEmpty(); }
    QWidget* widget() override { return this; }

signals:
    void TextChanged();

private:
    void Event_TextChanged();
};

}  // namespace FormBind
