#pragma once

class QObject;

namespace FormBind {

// The search field as its table connection uses it: when the connection opens,
// the field shows its hint and, when it lists every row by default, runs its
// first search.
class SearchControl {
public:
    virtual ~SearchControl() = default;

    // The field as an object, so that the connection notices when it goes.
    virtual QObject* searchObject() = 0;

    virtual void UpdateHint() = 0;
    virtual bool ShowsAllRowsByDefault() const = 0;
    virtual void Search() = 0;
};

}  // namespace FormBind
