#pragma once
// Logic's windows as the driver recognises them: the lists of elements Logic answers, standard
// windows, the main window by its title, the Browser panel, Logic's questions, and the project
// window and main window of the application. Pure readers; any thread.

#include "OrvaneCore/insertion/AXNode.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace orvane::logic {

// The elements of a list value ("AXWindows", "AXSelectedChildren"); empty for any other value.
QList<AXNode> elementList(const std::optional<platform::ax::Value>& value);
bool isStandardWindow(const AXNode& element);
// "… - " and a `tracks` text at the end.
bool isMainWindowTitle(const std::optional<QString>& title);
// An AXGroup named as the Browser (or by one of `extraKeys`), or holding the Browser's
// "replaceOnSelectionButton" among its first 15 descendants.
bool isBrowserPanel(const AXNode::Snapshot& snapshot, const QSet<QString>& extraKeys = {});
// A question Logic asks: a window with a default or cancel button, a sheet, or a system dialog.
bool isLogicQuestion(const AXNode& window);
// The application's project window among its standard windows: the first with a main-window
// title, else the largest; none without a window with a frame.
std::optional<AXNode> projectWindow(const AXNode& app);
// The application's main window, else its focused window, else its first window.
std::optional<AXNode> currentMainWindow(const AXNode& app);

} // namespace orvane::logic
