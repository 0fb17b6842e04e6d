#pragma once
// The interface analysis: the plain-text picture of every window of Logic, for the diagnostic
// report. It only reads; any thread.

#include <QString>

namespace orvane::logic {

// One line per element indented by depth, at most `cap` elements, then their count.
QString interfaceDump(qint32 pid, int cap);

} // namespace orvane::logic
