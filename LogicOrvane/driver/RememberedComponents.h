#pragma once
// The component keys the driver learnt from Logic and keeps, sorted, in the user defaults: the
// plug-ins that exist only in stereo, and Logic's own plug-ins found only in the legacy menu.

#include "platform/UserDefaults.h"

#include <QString>

namespace orvane::logic {

class RememberedComponents {
public:
    static QString stereoOnlyKeysSetting() { return QStringLiteral("stereoOnlyComponentKeys"); }
    static QString legacyMenuKeysSetting() { return QStringLiteral("legacyMenuComponentKeys"); }

    explicit RememberedComponents(platform::UserDefaults& defaults);

    bool isStereoOnly(const QString& componentKey) const;
    void rememberStereoOnly(const QString& componentKey) const;
    bool isLegacyMenu(const QString& componentKey) const;
    void rememberLegacyMenu(const QString& componentKey) const;
    void forgetLegacyMenu(const QString& componentKey) const;

private:
    void remember(const QString& setting, const QString& componentKey, bool present) const;

    platform::UserDefaults& defaults_;
};

} // namespace orvane::logic
