#pragma once
// The application's answers to the system's life-cycle events: the launch sequence once when
// launching has finished, no quitting when the last window closes, and the library window again
// on a reopen (our "activate" request, as a Dock click) when no window is visible.

namespace orvane {

class AppCoordinator;

class AppDelegate {
public:
    explicit AppDelegate(AppCoordinator& coordinator);

    // Runs AppCoordinator::start the first time only.
    void applicationDidFinishLaunching();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    // Shows the library when nothing is visible; the answer is always true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

private:
    AppCoordinator& coordinator_;
    bool launched_ = false;
};

} // namespace orvane
