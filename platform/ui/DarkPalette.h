#pragma once
// The dark look of every windowed program: the Fusion style with a dark palette close to the
// system's dark appearance. Installed once by each program before its first window.

#include <QPalette>

class QApplication;

namespace orvane::platform {

class DarkPalette {
public:
    static QPalette palette();
    // Fusion style and palette() on the application.
    static void install(QApplication& application);
};

} // namespace orvane::platform
