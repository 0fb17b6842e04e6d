#pragma once
// Logic's Browser panel as the walks of a session meet it: the Library button's names in the
// running Logic, read once per session, and the skip rule by which every walk leaves the panel
// out, its first skip of the session written to the journal.

#include "LogicOrvane/driver/BrowserPanelState.h"
#include "LogicOrvane/driver/ElementWithSnapshot.h"
#include "LogicOrvane/driver/LogicContext.h"

#include <QSet>
#include <QString>
#include <optional>

namespace orvane::logic {

class LogicBrowser {
public:
    explicit LogicBrowser(const LogicContext& context);

    // The Library button's names in the running Logic, read once per session (possibly none).
    const QSet<QString>& names();
    // Whether an element at `depth` is the Browser panel shown beside the window's content (a
    // direct child), which a walk then leaves out with its subtree.
    bool skipsPanel(const AXNode::Snapshot& snapshot, int depth);
    // The Browser's state in the window: the Library button's value, else whether one of the
    // window's direct children is the panel.
    BrowserPanelState stateIn(const AXNode& window, const std::optional<ElementWithSnapshot>& button);
    // Whether the skip has been journalled in this session.
    bool skipLogged() const { return skipLogged_; }

private:
    const LogicContext& context_;
    std::optional<QSet<QString>> names_;
    bool skipLogged_ = false;
};

} // namespace orvane::logic
