#pragma once
// The one test of "this runs on the main (GUI) thread": the thread of the application object.
// Every store's mutators assert it; QtMainQueue answers isMainThread() with it.

namespace orvane::platform {

class MainThread {
public:
    // False without an application object.
    static bool isCurrent();
};

} // namespace orvane::platform
