#pragma once
// The strip above the main window's library that says why insertions cannot work now: the DAW
// warning, then the missing Accessibility permission, each with the button to its remedy. Empty
// and without height when nothing is wrong; follows the permission and the warning centre. The
// library window puts one at the top of each of its screens.

#include <QWidget>

class QVBoxLayout;

namespace orvane {

class AccessibilityPermission;
class DAWWarningCenter;

class AccessibilityBanner : public QWidget {
    Q_OBJECT

public:
    AccessibilityBanner(AccessibilityPermission& permission, DAWWarningCenter& warnings, QWidget* parent = nullptr);
    // On the shared permission and warning centre.
    explicit AccessibilityBanner(QWidget* parent = nullptr);

private:
    void rebuild();

    AccessibilityPermission& permission_;
    DAWWarningCenter& warnings_;
    QVBoxLayout* rows_ = nullptr;
};

} // namespace orvane
