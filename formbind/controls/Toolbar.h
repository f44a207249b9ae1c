#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/Bindable.h"

#include <QPointer>
#include <QToolBar>
#include <functional>

namespace FormBind {

class ToolbarButton;

// A window toolbar that drives a table connection's editing with its Delete,
// New, Undo and Edit buttons (and a Back button the owner may add).
class Toolbar : public QToolBar, public Bindable {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);

    QString Table;
    QPointer<TableConnection> Connector;
    bool DeleteButton = false;
    bool NewButton = false;
    bool EditButton = false;
    bool UndoButton = false;

    // Lets the owner change each button before it is added.
    std::function<void(ToolbarButton* button)> Localize;

    int Count() const { return int(actions().size()); }
    QAction* ButtonAt(int index) const;
    void AddButton(QAction* button);

    void Bind(const TableConnections& connections) override;
    void Event_Pressed(QAction* item);
    void Event_Closing();

signals:
    void Pressed(QAction* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddButtons();
};

}  // namespace FormBind
