/*
 * Builds a plug-in's context menu from the state of the stores at that moment. items() resolves
 * the collaborators, decides whether the family counts, and appends the entries from top to
 * bottom, handing the hiding entry and the picture submenu to helpers. Three plug-ins can differ
 * in one menu: the given one is inserted and has its name copied, the preferred variant is
 * captured, and the visual representative owns the stored picture. Actions run after the menu is
 * built, so they copy the plug-ins and hold the stores by reference; the stores must outlive the
 * menu.
 */
#include "OrvaneCore/cards/PluginContextMenu.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/AddToChainMenu.h"
#include "OrvaneCore/cards/AddToGroupMenu.h"
#include "OrvaneCore/cards/FamilyVariantMenuItems.h"
#include "OrvaneCore/cards/FormatCorrectionMenuItems.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWPluginSource.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"
#include "platform/Clipboard.h"
#include "platform/OrShared.h"
#include "platform/Workspace.h"

namespace orvane {

namespace {

using platform::MenuItem;

// Resolves each optional pointer once, so the code below needs no null checks on them. The
// references bind to the stores themselves, not to this struct, which lives on the stack of
// items() and is gone when an action runs.
struct Stores {
    explicit Stores(const PluginContextMenu::Collaborators& c)
        : insertion(platform::orShared(c.insertion)), typeOverrides(platform::orShared(c.typeOverrides)),
          favorites(platform::orShared(c.favorites)), groups(platform::orShared(c.groups)),
          chains(platform::orShared(c.chains)), hidden(platform::orShared(c.hidden)),
          variants(platform::orShared(c.variants)), formats(platform::orShared(c.formats)),
          thumbnails(platform::orShared(c.thumbnails)), capture(platform::orShared(c.capture)),
          workspace(platform::orShared(c.workspace)), clipboard(platform::orShared(c.clipboard)) {}

    InsertionCenter& insertion;
    PluginTypeOverrideStore& typeOverrides;
    FavoritesStore& favorites;
    FavoriteGroupsStore& groups;
    PluginChainStore& chains;
    HiddenItemsStore& hidden;
    PluginVariantStore& variants;
    PluginFormatPreference& formats;
    ThumbnailStore& thumbnails;
    VisualCaptureService& capture;
    platform::Workspace& workspace;
    platform::Clipboard& clipboard;
};

// Variant codes, not names, pair an Audio Unit with the same variant in another format.
bool sameCode(const AudioPlugin& a, const AudioPlugin& b) {
    return a.variantCode() == b.variantCode();
}

// The title and the action come from the same reading of the store, so a click does what its title
// says even if the state changed while the menu was open.
MenuItem hideItem(const AudioPlugin& plugin, const std::optional<PluginFamily>& variantFamily,
                  HiddenItemsStore& hidden) {
    if (variantFamily) {
        // Copied into the actions, since the family may be gone by the time of the click. The
        // count is at least 2, as items() passes only families of several members.
        const QList<AudioPlugin> members = variantFamily->variants;
        const QString count = QString::number(members.size());
        // Showing again also clears the members' visual keys, so a member hidden only under
        // its picture key does not keep the family hidden.
        if (hidden.isFamilyHidden(members)) {
            return MenuItem::button(QStringLiteral("Réafficher ce plugin (%1 variantes)").arg(count),
                                    [&hidden, members] { hidden.setFamily(false, members); });
        }
        return MenuItem::button(QStringLiteral("Masquer ce plugin (%1 variantes)").arg(count),
                                [&hidden, members] { hidden.setFamily(true, members); });
    }
    if (hidden.isHidden(plugin))
        return MenuItem::button(QStringLiteral("Réafficher ce plugin"),
                                [&hidden, plugin] { hidden.setPlugin(false, plugin); });
    return MenuItem::button(QStringLiteral("Masquer ce plugin"), [&hidden, plugin] { hidden.setPlugin(true, plugin); });
}

// Captures and imports start from the preferred variant, while showing and deleting the file use
// the owner, whose picture stands for the whole family. Without a family both are the plug-in the
// menu was built for.
QList<MenuItem> visualItems(const AudioPlugin& preferred, const AudioPlugin& owner,
                            const std::optional<PluginFamily>& variantFamily, Stores& stores,
                            const PluginContextMenu::Collaborators& collaborators) {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const QString dawName = driver->displayName();
    const std::shared_ptr<DAWVisualCapture> dawCapture = driver->visualCapture();
    // Read once: a capture that starts while the menu is open does not grey the items out.
    const bool running = stores.capture.isRunning();
    QList<MenuItem> items;

    // A driver without visual capture drops this item and the batch one below.
    if (dawCapture) {
        items.append(
            MenuItem::button(QStringLiteral("Capturer la fenêtre du plugin ouverte dans ") + dawName, [preferred] {
                // The driver is asked again at the click, so the item does nothing when the
                // current one offers no capture.
                if (auto capture = Orvane::driver()->visualCapture())
                    capture->capture(preferred);
            }));
    }

    const AudioPlugin candidate = PluginContextMenu::captureCandidate(preferred, variantFamily);
    // captureCandidate() hands back a plug-in of another format when it finds no Audio Unit; the
    // item is then left out.
    if (candidate.format == PluginFormat::au) {
        QString title;
        if (candidate.isNativeDAWPlugin)
            title = QStringLiteral("Capturer automatiquement (via %1)").arg(dawName);
        else if (variantFamily)
            title = QStringLiteral("Capturer automatiquement ") + family::French::quoted(candidate.name);
        else
            title = QStringLiteral("Capturer automatiquement (instancier le plugin)");
        MenuItem item =
            MenuItem::button(title, [captureOne = collaborators.captureOne, &capture = stores.capture, candidate] {
                if (captureOne)
                    captureOne(candidate);
                else
                    capture.captureOne(candidate);
            });
        // A native plug-in needs no component codes here; another Audio Unit without them shows
        // the item greyed, as does a running capture.
        item.enabled = !running && (candidate.isNativeDAWPlugin || candidate.componentCodes().has_value());
        items.append(item);
    }

    // Missing component codes rule out only an Audio Unit: a VST3 without them still passes. This
    // item captures the preferred variant itself, so it can stand next to the one above, which may
    // target another member of the family.
    if (!preferred.isNativeDAWPlugin &&
        (preferred.componentCodes().has_value() || preferred.format != PluginFormat::au) && dawCapture &&
        dawCapture->canCapture(preferred.effectiveType())) {
        QString title = QStringLiteral("Capturer automatiquement via ") + dawName;
        if (stores.capture.isMarkedForDAWCapture(preferred))
            title += QStringLiteral(" (échec hors %1)").arg(driver->shortName());
        MenuItem item = MenuItem::button(title, [preferred] {
            if (auto capture = Orvane::driver()->visualCapture())
                capture->startBatch(preferred);
        });
        item.enabled = !running;
        items.append(item);
    }

    items.append(MenuItem::button(QStringLiteral("Importer une image…"),
                                  [promptImport = collaborators.promptImport, &capture = stores.capture, preferred] {
                                      if (promptImport)
                                          promptImport(preferred);
                                      else
                                          capture.chooseImage(preferred);
                                  }));

    if (stores.thumbnails.hasThumbnail(owner)) {
        ThumbnailStore& thumbnails = stores.thumbnails;
        platform::Workspace& workspace = stores.workspace;
        items.append(MenuItem::separator());
        // The file is looked up at the click, so a picture deleted since the menu opened reveals
        // nothing.
        items.append(
            MenuItem::button(QStringLiteral("Afficher l'image dans le Finder"), [&thumbnails, &workspace, owner] {
                if (const std::optional<QString> file = thumbnails.fileURL(owner.visualKey()))
                    workspace.revealInFileManager(*file);
            }));
        // A file that cannot be removed is reported by the store itself.
        MenuItem remove = MenuItem::button(QStringLiteral("Supprimer le visuel"),
                                           [&thumbnails, owner] { thumbnails.removeThumbnail(owner); });
        remove.destructive = true;
        items.append(remove);
    }
    return items;
}

} // namespace

// Example: the preferred variant is a VST3 of code B in a family with Audio Units of codes A and
// B. The first loop returns Audio Unit B; without it the second returns A; without either the VST3
// itself comes back, so callers must check the format.
AudioPlugin PluginContextMenu::captureCandidate(const AudioPlugin& preferred,
                                                const std::optional<PluginFamily>& variantFamily) {
    if (preferred.format == PluginFormat::au || !variantFamily)
        return preferred;
    for (const AudioPlugin& variant : variantFamily->variants) {
        if (variant.format == PluginFormat::au && sameCode(variant, preferred))
            return variant;
    }
    for (const AudioPlugin& variant : variantFamily->variants) {
        if (variant.format == PluginFormat::au)
            return variant;
    }
    return preferred;
}

// Orvane::driver() must return a driver, since its name, slots and abilities shape the menu.
QList<MenuItem> PluginContextMenu::items(const AudioPlugin& plugin, const std::optional<PluginFamily>& family,
                                         const Collaborators& collaborators) {
    Stores stores(collaborators);
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const QString dawName = driver->displayName();

    // A family of one member counts as none, except for the format corrections.
    std::optional<PluginFamily> variantFamily;
    if (family && family->variants.size() > 1)
        variantFamily = family;
    // The effective type drives both the chain item and the category to hide.
    const PluginType type = plugin.effectiveType();
    const QString key = plugin.componentKey();
    const bool favorite = stores.favorites.keys().contains(key);
    // The picture's owner and the preferred variant are chosen separately, so they can be two
    // members of the family.
    const AudioPlugin owner = variantFamily ? variantFamily->visualRepresentative() : plugin;
    const AudioPlugin preferred =
        variantFamily ? stores.variants.preferredVariant(variantFamily->variants, variantFamily->id) : plugin;
    const bool manufacturerHidden = stores.hidden.isManufacturerHidden(plugin.manufacturer);
    const bool typeHidden = stores.hidden.isTypeHidden(type);

    InsertionCenter& insertion = stores.insertion;
    QList<MenuItem> items;
    items.append(MenuItem::button(
        variantFamily ? QStringLiteral("Insérer %1 dans %2").arg(family::French::quoted(plugin.name), dawName)
                      : QStringLiteral("Insérer dans ") + dawName,
        [&insertion, plugin] { insertion.insert(plugin); }));
    // The slot is copied out of the choice, which lasts for one turn of the loop.
    for (const InsertionSlotChoice& choice : driver->slotChoices(plugin)) {
        items.append(MenuItem::button(choice.title,
                                      [&insertion, plugin, slot = choice.slot] { insertion.insert(plugin, slot); }));
    }
    if (variantFamily) {
        const QList<MenuItem> variantItems =
            FamilyVariantMenuItems::items(*variantFamily, stores.variants, stores.formats, insertion);
        // The separator belongs to the variant items, so an empty list adds neither.
        if (!variantItems.isEmpty()) {
            items.append(variantItems);
            items.append(MenuItem::separator());
        }
    }
    items.append(MenuItem::button(QStringLiteral("Définir le type…"),
                                  [&insertion, plugin] { insertion.defineTypeAndInsert(plugin); }));
    // Offered only while an override exists; nullopt removes it. The title names the detected
    // type, as the effective one may be the override itself.
    if (stores.typeOverrides.override(plugin)) {
        PluginTypeOverrideStore& overrides = stores.typeOverrides;
        items.append(MenuItem::button(QStringLiteral("Rétablir le type détecté (%1)").arg(plugin.detectedType.label()),
                                      [&overrides, plugin] { overrides.setOverride(std::nullopt, plugin); }));
    }
    FavoritesStore& favorites = stores.favorites;
    // Flips the state found at the click, so only the title depends on the reading above.
    items.append(
        MenuItem::button(favorite ? QStringLiteral("Retirer des favoris") : QStringLiteral("Ajouter aux favoris"),
                         [&favorites, key] { favorites.setFavorite(!favorites.keys().contains(key), key); }));
    items.append(AddToGroupMenu::submenu(plugin, stores.groups));
    if (collaborators.numpadMenu)
        items.append(collaborators.numpadMenu(plugin));
    // The type and the driver must both agree: a plug-in of another type goes without the item,
    // whatever the driver accepts.
    if ((type == PluginType::effect || type == PluginType::musicEffect) && driver->acceptsInEffectChain(plugin))
        items.append(AddToChainMenu::submenu(plugin, stores.chains));
    items.append(MenuItem::separator());

    HiddenItemsStore& hidden = stores.hidden;
    items.append(hideItem(plugin, variantFamily, hidden));
    const QString ofMaker = family::French::de(plugin.manufacturer);
    // The new state is the opposite of the one read for the title, so the two stay in step.
    items.append(MenuItem::button((manufacturerHidden ? QStringLiteral("Réafficher tous les plugins ")
                                                      : QStringLiteral("Masquer tous les plugins ")) +
                                      ofMaker,
                                  [&hidden, manufacturerHidden, maker = plugin.manufacturer] {
                                      hidden.setManufacturer(!manufacturerHidden, maker);
                                  }));
    const QString category = family::French::quoted(type.label());
    items.append(MenuItem::button(
        (typeHidden ? QStringLiteral("Réafficher la catégorie ") : QStringLiteral("Masquer la catégorie ")) + category,
        [&hidden, typeHidden, type] { hidden.setType(!typeHidden, type); }));
    items.append(MenuItem::separator());

    items.append(MenuItem::submenu(variantFamily ? QStringLiteral("Visuel (partagé par les variantes)")
                                                 : QStringLiteral("Visuel"),
                                   visualItems(preferred, owner, variantFamily, stores, collaborators)));

    // Passes family rather than variantFamily, so a card of one member can be corrected too. The
    // library is tested because it has no shared instance to fall back on and is dereferenced
    // below.
    if (driver->pluginSource() && !plugin.isNativeDAWPlugin && collaborators.library) {
        const QList<MenuItem> corrections = FormatCorrectionMenuItems::items(
            plugin, family, collaborators.openMergePanel, platform::orShared(collaborators.formatLinks), insertion,
            *collaborators.library);
        if (!corrections.isEmpty()) {
            items.append(MenuItem::separator());
            items.append(corrections);
        }
    }
    items.append(MenuItem::separator());

    platform::Workspace& workspace = stores.workspace;
    platform::Clipboard& clipboard = stores.clipboard;
    // An address that is no local file is passed on as its full text, since toLocalFile() would
    // give an empty string.
    items.append(MenuItem::button(QStringLiteral("Afficher dans le Finder"), [&workspace, url = plugin.bundleURL] {
        workspace.revealInFileManager(url.isLocalFile() ? url.toLocalFile() : url.toString());
    }));
    items.append(MenuItem::button(QStringLiteral("Copier le nom"),
                                  [&clipboard, name = plugin.name] { clipboard.setText(name); }));
    // The type code decides for the whole line: when it is empty, the other two codes and the
    // separator are left out as well.
    if (!plugin.typeCode.isEmpty()) {
        items.append(MenuItem::separator());
        items.append(MenuItem::text(
            QStringLiteral("%1 · %2 · %3").arg(plugin.typeCode, plugin.subtypeCode, plugin.manufacturerCode)));
    }
    return items;
}

} // namespace orvane
