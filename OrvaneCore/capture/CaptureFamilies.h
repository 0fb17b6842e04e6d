#pragma once
// The families of the last list a capture plan was made for, in display order, each member with
// its keys. A batch's pictures and marks change the plan, not the families: the capture sheet's
// recomputations while a batch runs group the library once.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

class CaptureFamilies {
public:
    struct Family {
        PluginFamily family;
        QStringList keys;       // the members' component keys, in variant order
        QStringList visualKeys; // and their visual keys
    };

    // PluginFamily::group() of the list, made again only when the list, the locale (the order)
    // or the driver's native key prefix differ from the last call's.
    const QList<Family>& of(const QList<AudioPlugin>& plugins);

private:
    QList<AudioPlugin> plugins_;
    QLocale locale_;
    std::optional<QString> nativeKeyPrefix_; // none until a list is grouped
    QList<Family> families_;
};

} // namespace orvane
