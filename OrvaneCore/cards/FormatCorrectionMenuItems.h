#pragma once
// The two format corrections of a card in the plug-in context menu, where the DAW lists plug-ins
// of its own: merge it with another card, and split its formats apart again.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "platform/MenuItem.h"

#include <QList>
#include <functional>
#include <optional>

namespace orvane {

class FormatLinkStore;
class Journal;
class PluginLibrary;

class FormatCorrectionMenuItems {
public:
    FormatCorrectionMenuItems() = delete;

    // The card is `family` even with one member, else the plug-in's own. The split writes its
    // sentence to the journal, then rebuilds the library without journal lines.
    static QList<platform::MenuItem> items(const AudioPlugin& plugin, const std::optional<PluginFamily>& family,
                                           std::function<void(const PluginFamily&)> openMergePanel,
                                           FormatLinkStore& formatLinks, Journal& journal, PluginLibrary& library);
    // "Séparer les formats (AU, VST2)"; none for a card of one format.
    static std::optional<QString> splitTitle(const PluginFamily& card);
};

} // namespace orvane
