#pragma once
// Emptying a layout that a view fills again on every change of what it shows. The widgets leave
// their parent at once but are deleted only by the event loop, since the click that asked for
// the rebuild may still be running in one of them.

class QLayout;

namespace orvane::platform {

class LayoutItems {
public:
    // Takes out every item, those of nested layouts included.
    static void clear(QLayout& layout);
};

} // namespace orvane::platform
