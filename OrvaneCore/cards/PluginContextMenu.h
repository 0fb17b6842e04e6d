#pragma once
// The right-click menu of one plug-in, as a list of menu items built anew each time it shows:
// insertion (also into a slot the driver offers), variants, the type, favourites, groups, the
// number pad, chains, hiding, the picture, the format corrections, the file manager, the name
// and the codes. Cards, table rows, the cover flow, the rack and the quick search attach it.
// Building it touches no file; each action goes straight to its store or service.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "platform/MenuItem.h"

#include <QList>
#include <functional>
#include <optional>

namespace orvane {

class FavoriteGroupsStore;
class FavoritesStore;
class FormatLinkStore;
class HiddenItemsStore;
class InsertionCenter;
class PluginChainStore;
class PluginFormatPreference;
class PluginLibrary;
class PluginTypeOverrideStore;
class PluginVariantStore;
class ThumbnailStore;
class VisualCaptureService;

namespace platform {
class Clipboard;
class Workspace;
} // namespace platform

class PluginContextMenu {
public:
    PluginContextMenu() = delete;

    // A null store stands for the shared instance. The windows and the number pad live above the
    // cards: their items come only with the library and the actions whoever builds the menu gives.
    struct Collaborators {
        InsertionCenter* insertion = nullptr;
        PluginTypeOverrideStore* typeOverrides = nullptr;
        FavoritesStore* favorites = nullptr;
        FavoriteGroupsStore* groups = nullptr;
        PluginChainStore* chains = nullptr;
        HiddenItemsStore* hidden = nullptr;
        PluginVariantStore* variants = nullptr;
        PluginFormatPreference* formats = nullptr;
        ThumbnailStore* thumbnails = nullptr;
        VisualCaptureService* capture = nullptr;
        platform::Workspace* workspace = nullptr;
        platform::Clipboard* clipboard = nullptr;
        FormatLinkStore* formatLinks = nullptr;
        // Rebuilt after a split; no format correction is offered without it.
        PluginLibrary* library = nullptr;
        // No merge item is offered without the merge panel.
        std::function<void(const PluginFamily&)> openMergePanel{};
        // The number-pad submenu of a plug-in; no number-pad item without it.
        std::function<platform::MenuItem(const AudioPlugin&)> numpadMenu{};
        // Capturing one plug-in's picture and importing one from a file (the capture service's by
        // default).
        std::function<void(const AudioPlugin&)> captureOne{};
        std::function<void(const AudioPlugin&)> promptImport{};
    };

    // `family` is the card the plug-in stands for, when the caller has one.
    static QList<platform::MenuItem> items(const AudioPlugin& plugin, const std::optional<PluginFamily>& family,
                                           const Collaborators& collaborators);

    // The Audio Unit instantiated for a picture: the preferred variant when it is one, else the
    // family's Audio Unit of the same variant code, else its first Audio Unit.
    static AudioPlugin captureCandidate(const AudioPlugin& preferred, const std::optional<PluginFamily>& variantFamily);
};

} // namespace orvane
