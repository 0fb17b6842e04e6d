#pragma once
// The settings of the hot keys and of the favourites wheel, kept in the edition's user defaults,
// and the two readers that turn their stored texts back into values. The shell reads them at
// every hot-key press, the wheel at every showing, and the menu-bar menu offers them.

#include "OrvaneCore/quick/HotKeyTarget.h"
#include "OrvaneCore/quick/WheelContent.h"
#include "platform/UserDefaults.h"

#include <QString>

namespace orvane {

class WheelSettings {
public:
    WheelSettings() = delete;

    static inline const QString optionSpaceOpensKey = QStringLiteral("optionSpaceOpens");
    static inline const QString secondaryHotKeyEnabledKey = QStringLiteral("secondaryHotKeyEnabled");
    static inline const QString releaseOptionToInsertKey = QStringLiteral("wheelReleaseOptionToInsert");
    static inline const QString wheelContentKey = QStringLiteral("wheelContent");
    static inline const QString lastSourceKey = QStringLiteral("wheelLastSource");

    // Exactly "wheel" opens the wheel; anything else, or nothing, the quick search.
    static HotKeyTarget optionSpaceOpens(const platform::UserDefaults& defaults = platform::UserDefaults::standard());
    // One of the three raw values, else the favourites.
    static WheelContent wheelContent(const platform::UserDefaults& defaults = platform::UserDefaults::standard());
};

} // namespace orvane
