#pragma once
// How the driver recognises Logic's controls: the Library button of the main window, a slot's
// controls, menu button and legacy-menu action, a strip's input format, the track list's rows.
// Stable identifiers first, then Logic's words, then the layout. Pure readers: they answer none,
// false or nothing for whatever cannot be read; any thread.

#include "LogicOrvane/driver/ElementWithSnapshot.h"
#include "LogicOrvane/driver/InputFormat.h"
#include "LogicOrvane/driver/Slot.h"
#include "LogicOrvane/driver/SlotControls.h"
#include "LogicOrvane/driver/TrackHeaderControls.h"
#include "OrvaneCore/insertion/AXNode.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::logic {

// Each element read once, for children already listed by a snapshot.
QList<ElementWithSnapshot> withSnapshots(const QList<AXNode>& elements);
// The element's children, each read once.
QList<ElementWithSnapshot> childrenWithSnapshots(const AXNode& element);
// The control bar's Library button: by its identifier in a toolbar (two levels) or a group (one
// level), else a group's check box named as the Browser.
std::optional<ElementWithSnapshot> libraryButton(const AXNode& window);
// A loaded slot's menu arrow and plug-in button, by their words, else by the layout.
std::optional<SlotControls> slotControls(const QList<ElementWithSnapshot>& children);
QList<AXNode> selectedChildren(const AXNode& element);
// A layout item under 500 pt high whose children pass the header test.
bool isTrackHeaderRow(const AXNode& element);
// The header test: the first radio button and the first check box, when a radio button and a
// check box exist and the first text field is described.
std::optional<TrackHeaderControls> trackHeaderCheckbox(const QList<ElementWithSnapshot>& children);
// The control beside the strip's input slot that shows its format: by its words, else the nearest
// small control level with the slot.
std::optional<ElementWithSnapshot> inputFormatControl(const AXNode& strip);
InputFormat inputFormat(const AXNode::Snapshot& control);
// The slot's menu button: among its children, then its grandchildren, then its siblings, the first
// small element at its right end (within its frame grown by 2 pt, narrower than 0.4 of it) that is
// a menu or pop-up button or is worded as a menu arrow; none without one.
std::optional<AXNode> slotMenuButton(const Slot& slot);
// The slot's custom action naming the legacy plug-in menu, else its only custom action.
std::optional<QString> legacyMenuActionName(const AXNode& element);

} // namespace orvane::logic
