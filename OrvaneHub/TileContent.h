#pragma once
// What one tile of the tiles window shows for a family member, computed from its status and the
// model at each redraw: the DAW line, the edition block, the badge, the help text and the context
// menu. The TileView widget only draws it.

#include "OrvaneHub/HubModel.h"
#include "platform/MenuItem.h"

#include <QString>
#include <optional>

namespace orvane::hub {

struct TileContent {
    enum class AppBlock { ready, elsewhere, missing };

    std::optional<family::AppCopy> dawCopy;
    std::optional<family::AppCopy> readyAppCopy; // the badge's icon; none draws the warning badge
    QString dawName;
    QString subtitle;
    bool dawOpen = false;
    QString dawLine;
    AppBlock appBlock = AppBlock::missing;
    bool appOpen = false;
    QString appLine;       // ready: "LogicOrvane 1.0 · ouverte"
    QString warningTitle;  // elsewhere and missing
    QString warningDetail; // elsewhere: "copie trouvée : …"
    QString captureLabel;  // ready with a capture record
    QString captureHelp;
    QString help;
    bool launching = false;

    static TileContent make(const family::MemberStatus& status, const HubModel& model);
    // The tile's context menu; `reveal` shows a path in the file manager.
    static QList<platform::MenuItem> menu(const family::MemberStatus& status, HubModel& model,
                                          const std::function<void(const QString&)>& reveal);
};

} // namespace orvane::hub
