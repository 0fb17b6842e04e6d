#pragma once
// The library window's toolbar as descriptors: each item's label, symbol, help and size, and the
// menus of the hidden items, the strip clean-up and the pictures, each a pure function of a
// state value. ContentView makes the states; ContentViewWindow (shell/ui) draws them.

#include "OrvaneCore/model/StripCleanup.h"
#include "OrvaneCore/shell/LibraryLayout.h"
#include "platform/MenuItem.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

class ContentViewToolbar {
public:
    ContentViewToolbar() = delete;

    struct Item {
        QString label{}; // also the accessible name
        QString symbol{};
        QString help{}; // the tooltip
        bool large = false;

        bool operator==(const Item&) const = default;
    };

    static Item quickSearch();
    static Item favoritesToggle(bool favoritesOnly, bool touchMode);
    static Item hiddenItems(int hiddenFamilies, bool showHidden);
    static Item numpadToggle(bool touchMode);
    static Item stripCleanup(const QString& dawName, bool touchMode);
    static Item touchModeToggle(bool touchMode);
    static Item display();
    // One segment of the display picker: its title and symbol.
    static Item layoutSegment(LibraryLayout layout);
    static Item thumbnailSize();
    static Item visuals();
    static Item rescan();

    // "Cliquer pour afficher le plugin masqué · flèche : gérer les éléments masqués", or the plural.
    static QString hiddenItemsHelp(int hiddenFamilies);

    struct Toggle {
        QString title{};
        bool isOn = false;
        std::function<void(bool on)> set{};
    };
    struct HiddenItemsState {
        int hiddenFamilies = 0;
        bool showHidden = false;
        bool nothingHidden = true;
        // The DAW's own devices, then each optional category; empty without a native catalogue.
        QList<Toggle> natives{};
        std::function<void(bool shown)> setShowHidden{};
        std::function<void()> manage{};
        std::function<void()> showAll{};
    };
    static QList<platform::MenuItem> hiddenItemsMenu(const HiddenItemsState& state);

    // One button per clean-up, the whole track's after a divider; the menu is greyed while busy.
    static QList<platform::MenuItem> stripCleanupMenu(const QList<StripCleanup>& cleanups,
                                                      const std::function<void(StripCleanup)>& clean);

    struct VisualsState {
        QString dawName{};
        QString dawShortName{};
        bool hasDAWCapture = false;
        bool hasNativeCatalog = false;
        int dawCount = 0;
        std::optional<QString> filterLabel{};
        bool isCapturing = false;
        bool usesSharedFolder = false;
        int clearAllCount = 0;
        int clearOthersCount = 0;
        std::optional<QString> hiddenNote{};
        std::function<void()> captureAutomatically{};
        std::function<void()> captureThroughDAW{};
        std::function<void()> openSharedFolder{};
        std::function<void()> openOwnFolder{};
        std::function<void(bool otherMakersOnly)> clear{};
    };
    static QList<platform::MenuItem> visualsMenu(const VisualsState& state);
};

} // namespace orvane
