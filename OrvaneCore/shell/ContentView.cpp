/*
 * Gathers the state behind the library window and builds the contents of its toolbar menus.
 * Signals from the library, the hidden items, the capture service, the insertions, the thumbnails
 * and the display settings all lead to the one changed() signal, after caches and selection have
 * been brought up to date. The menu states are snapshots taken at the call; their actions hold
 * plain pointers to the stores, which must therefore outlive the menus. The capture sheet follows
 * an optional request, announced by captureRequestChanged() when it is set or dropped.
 */
#include "OrvaneCore/shell/ContentView.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/LibraryDisplaySettings.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"
#include "platform/MainQueue.h"
#include "platform/OrShared.h"
#include "platform/Workspace.h"

#include <QUrl>

namespace orvane {

using platform::MenuItem;

// Without a hidden-items collaborator the library's own store is used, so that both work on the
// same hidden sets. The seen values start from the current state; the first signal therefore
// clears no selection unless something really differs.
ContentView::ContentView(PluginLibrary& library, Collaborators collaborators, QObject* parent)
    : QObject(parent), library_(library), settings_(platform::orShared(collaborators.settings)),
      hidden_(collaborators.hidden ? *collaborators.hidden : library.hiddenItems()),
      capture_(platform::orShared(collaborators.capture)), thumbnails_(platform::orShared(collaborators.thumbnails)),
      insertions_(platform::orShared(collaborators.insertions)),
      workspace_(platform::orShared(collaborators.workspace)), queue_(platform::orShared(collaborators.queue)),
      collaborators_(std::move(collaborators)), seenManufacturers_(hidden_.manufacturers()),
      seenTypes_(hidden_.types()), seenShowHidden_(library.showHidden()) {
    // The cached count is dropped and the selection cleared before changed() goes out, because its
    // listeners may read both at once.
    connect(&hidden_, &HiddenItemsStore::changed, this, [this] {
        hiddenFamilyCount_.reset();
        observeHiddenItems();
        emit changed();
    });
    // Only this signal drops the count on the library's side. The broader changed() below leaves
    // it cached, so a change of the search alone costs no new count.
    connect(&library_, &PluginLibrary::changedApartFromSearch, this, [this] { hiddenFamilyCount_.reset(); });
    connect(&library_, &PluginLibrary::changed, this, [this] {
        observeShowHidden();
        emit changed();
    });
    connect(&capture_, &VisualCaptureService::isRunningChanged, this, &ContentView::changed);
    connect(&insertions_, &InsertionCenter::statusChanged, this, &ContentView::changed);
    connect(&thumbnails_, &ThumbnailStore::usesSharedFolderChanged, this, &ContentView::changed);
    // The loop compiles because the four signals have the same signature; one with other
    // parameters would need its own connect.
    for (auto signal : {&LibraryDisplaySettings::layoutModeChanged, &LibraryDisplaySettings::cardWidthChanged,
                        &LibraryDisplaySettings::showNumpadBarChanged, &LibraryDisplaySettings::touchModeChanged})
        connect(&settings_, signal, this, &ContentView::changed);
}

// Clears the hidden part of the selection only when the manufacturers or types differ from those
// last seen; other changes of the store leave the selection alone.
void ContentView::observeHiddenItems() {
    if (hidden_.manufacturers() == seenManufacturers_ && hidden_.types() == seenTypes_)
        return;
    seenManufacturers_ = hidden_.manufacturers();
    seenTypes_ = hidden_.types();
    library_.clearHiddenSelection();
}

void ContentView::observeShowHidden() {
    if (library_.showHidden() == seenShowHidden_)
        return;
    // Recorded before the selection is cleared: should the clearing make the library signal a
    // change again, the nested call finds equal values and returns.
    seenShowHidden_ = library_.showHidden();
    library_.clearHiddenSelection();
}

// Replaces any request already there and signals each time, even for the same manufacturer.
void ContentView::openCapture(const QString& manufacturer) {
    captureRequest_ = CaptureSheetRequest{.manufacturer = manufacturer};
    emit captureRequestChanged();
}

// The request keeps the filter caption as it is now; a later change of the library's filter does
// not alter it.
void ContentView::showCaptureProgress() {
    captureRequest_ = CaptureSheetRequest{.filter = library_.filterCaption()};
    emit captureRequestChanged();
}

// Dismissing twice is harmless: without a request nothing is signalled.
void ContentView::dismissCapture() {
    if (!captureRequest_)
        return;
    captureRequest_.reset();
    emit captureRequestChanged();
}

// Counted at the first read and kept until a signal connected in the constructor resets it.
// Anything new that affects the count must reset it as well, or the menu shows an old number.
int ContentView::hiddenFamilyCount() const {
    if (!hiddenFamilyCount_)
        hiddenFamilyCount_ = library_.hiddenFamilyCount();
    return *hiddenFamilyCount_;
}

// A request during a running scan is dropped, not queued.
void ContentView::rescan() {
    if (!library_.isScanning())
        library_.scan();
}

// The actions capture the library and the store, not this view. The ticks and counts are fixed at
// the call, so the menu has to be built again to show a change.
ContentViewToolbar::HiddenItemsState ContentView::hiddenItemsState() const {
    PluginLibrary* library = &library_;
    HiddenItemsStore* hidden = &hidden_;
    ContentViewToolbar::HiddenItemsState state{
        .hiddenFamilies = hiddenFamilyCount(),
        .showHidden = library_.showHidden(),
        .nothingHidden = hidden_.isEmpty(),
        .setShowHidden = [library](bool shown) { library->setShowHidden(shown); },
        .manage =
            [open = collaborators_.openWindow] {
                if (open)
                    open(hiddenItemsWindowID);
            },
        .showAll = [hidden] { hidden->removeAll(); }};
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    // A driver without a native catalogue leaves the list of natives empty.
    if (const std::shared_ptr<NativePluginCatalog> catalog = driver->nativeCatalog()) {
        state.natives.append({.title = QStringLiteral("Plugins natifs %1 (%2)")
                                           .arg(French::de(driver->displayName()))
                                           .arg(library_.nativePluginCount()),
                              .isOn = library_.showNativePlugins(),
                              .set = [library](bool on) { library->setShowNativePlugins(on); }});
        // A choice already made wins over the category's default: with no entry stored and
        // shownByDefault false the item is unticked, and a stored true ticks it. The id is
        // captured by value, since `category` does not outlast its turn of the loop.
        for (const NativeOptionalCategory& category : catalog->optionalCategories()) {
            state.natives.append(
                {.title = QStringLiteral("%1 (%2)").arg(category.title).arg(library_.nativePluginCount(category.id)),
                 .isOn = library_.optionalCategoryChoices().value(category.id, category.shownByDefault),
                 .set = [library, id = category.id](bool on) { library->setOptionalCategory(id, on); }});
        }
    }
    return state;
}

QList<MenuItem> ContentView::hiddenItemsMenu() const {
    return ContentViewToolbar::hiddenItemsMenu(hiddenItemsState());
}

QList<MenuItem> ContentView::stripCleanupMenu() const {
    InsertionCenter* insertions = &insertions_;
    return ContentViewToolbar::stripCleanupMenu(
        Orvane::driver()->stripCleanups(), [insertions](StripCleanup cleanup) { insertions->cleanStrip(cleanup); });
}

// Natives and third-party plug-ins are each split into visible and hidden. The separate visible
// lists serve the capture through the DAW; the joined lists serve the clearing and the note on
// what is left out.
ContentViewToolbar::VisualsState ContentView::visualsState() const {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const std::shared_ptr<DAWVisualCapture> dawCapture = driver->visualCapture();
    const PluginLibrary::VisualScope natives = library_.visualScope(library_.shownNativePlugins());
    const PluginLibrary::VisualScope others = library_.visualScope(library_.thirdPartyPlugins());
    // Without natives the other lists are shared, not copied.
    const auto joined = [](const QList<AudioPlugin>& first, const QList<AudioPlugin>& second) {
        return first.isEmpty() ? second : first + second;
    };
    const QList<AudioPlugin> allVisible = joined(natives.visible, others.visible);
    const QList<AudioPlugin> allHidden = joined(natives.hidden, others.hidden);
    const std::optional<CaptureFilter> filter = library_.filterCaption();
    const std::optional<QString> hiddenNote = PluginLibrary::hiddenExcludedText(allHidden);
    // Used here for the two counts alone; the clear action hands over the plug-in lists, not these
    // selections.
    const VisualCaptureService::ClearSelections clears = capture_.clearSelections(allVisible, allHidden);
    // The method is const, but the capture action sets the request later, when the item is chosen.
    ContentView* self = const_cast<ContentView*>(this);
    VisualCaptureService* capture = &capture_;
    platform::Workspace* workspace = &workspace_;
    platform::MainQueue* queue = &queue_;
    // Makes an action with its own copy of the folder path, so it opens the folder known when the
    // menu was built.
    const auto opening = [workspace](const QString& folder) {
        // The outcome is not reported: the folder exists once the store has started.
        return [workspace, folder] { workspace->open(QUrl::fromLocalFile(folder)); };
    };
    // The DAW count is 0 without a visual capture. Otherwise it comes from the same visible lists,
    // with the same `true`, that the batch request passes on, which keeps the number shown in step
    // with the request.
    return {
        .dawName = driver->displayName(),
        .dawShortName = driver->shortName(),
        .hasDAWCapture = dawCapture != nullptr,
        .hasNativeCatalog = driver->nativeCatalog() != nullptr,
        .dawCount = dawCapture ? int(dawCapture->capturablePlugins(natives.visible, others.visible, true).size()) : 0,
        .filterLabel = filter ? std::optional(filter->label) : std::nullopt,
        .isCapturing = capture_.isRunning(),
        .usesSharedFolder = thumbnails_.usesSharedFolder(),
        .clearAllCount = int(clears.all.keys.size()),
        .clearOthersCount = int(clears.otherMakers.keys.size()),
        .hiddenNote = hiddenNote,
        .captureAutomatically = [self] { self->showCaptureProgress(); },
        .captureThroughDAW =
            [natives = natives.visible, others = others.visible, note = hiddenNote] {
                // The driver is asked again when the item is chosen; if it offers no capture by
                // then, nothing happens.
                if (const std::shared_ptr<DAWVisualCapture> daw = Orvane::driver()->visualCapture())
                    daw->logBatchRequest(natives, others, true, note);
            },
        .openSharedFolder = opening(thumbnails_.sharedDirectory()),
        .openOwnFolder = opening(thumbnails_.directory()),
        .clear =
            [queue, capture, allVisible, allHidden](bool otherMakersOnly) {
                // The confirmation is modal: it runs once the menu has closed.
                queue->post([capture, otherMakersOnly, allVisible, allHidden] {
                    // Runs later from the queue with its own copies of the lists, so it covers the
                    // plug-ins known when the menu was built, even if the library has changed
                    // since.
                    capture->confirmClearVisuals(otherMakersOnly, allVisible, allHidden);
                });
            },
    };
}

// Takes a new snapshot at each call, which computes the scopes and clear selections again.
QList<MenuItem> ContentView::visualsMenuContent() const {
    return ContentViewToolbar::visualsMenu(visualsState());
}

} // namespace orvane
