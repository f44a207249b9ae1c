#pragma once

namespace FormBind {

// A control with opening work of its own (disabling itself, setting its list
// columns…), run by its window once, before the window's own opening.
class OpeningHandler {
public:
    virtual ~OpeningHandler() = default;
    virtual void Event_Opening() = 0;
};

}  // namespace FormBind
