#pragma once
// The library window's state without widgets: its display settings, the pending capture-sheet
// request, the observers that drop a selection the user has just hidden, the hidden family count
// shared by the toolbar and the header, and the toolbar's menus made from the stores as they are.
// One per library window; ContentViewWindow (shell/ui) draws it and refreshes on changed().

#include "OrvaneCore/capture/CaptureSheetRequest.h"
#include "OrvaneCore/model/PluginType.h"
#include "OrvaneCore/shell/ContentViewToolbar.h"
#include "platform/MenuItem.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace orvane {

class HiddenItemsStore;
class InsertionCenter;
class LibraryDisplaySettings;
class PluginLibrary;
class ThumbnailStore;
class VisualCaptureService;

namespace platform {
class MainQueue;
class Workspace;
} // namespace platform

class ContentView : public QObject {
    Q_OBJECT

public:
    // A null member stands for the shared one.
    struct Collaborators {
        LibraryDisplaySettings* settings = nullptr;
        HiddenItemsStore* hidden = nullptr; // null: the library's own
        VisualCaptureService* capture = nullptr;
        ThumbnailStore* thumbnails = nullptr;
        InsertionCenter* insertions = nullptr;
        platform::Workspace* workspace = nullptr;
        platform::MainQueue* queue = nullptr;
        // Opens a window of the program by its identifier.
        std::function<void(const QString& windowID)> openWindow{};
        // The floating quick-search panel.
        std::function<void()> showQuickSearch{};
    };

    static inline const QString hiddenItemsWindowID = QStringLiteral("hidden-items");

    ContentView(PluginLibrary& library, Collaborators collaborators, QObject* parent = nullptr);

    PluginLibrary& library() const { return library_; }
    LibraryDisplaySettings& settings() const { return settings_; }
    HiddenItemsStore& hidden() const { return hidden_; }
    VisualCaptureService& capture() const { return capture_; }
    InsertionCenter& insertions() const { return insertions_; }
    const Collaborators& collaborators() const { return collaborators_; }

    // The capture sheet.
    const std::optional<CaptureSheetRequest>& captureRequest() const { return captureRequest_; }
    // A new request for one manufacturer, no filter.
    void openCapture(const QString& manufacturer);
    // A new request with the window's filters, none when no filter is set.
    void showCaptureProgress();
    // The sheet was closed.
    void dismissCapture();

    // Families none of whose plug-ins is visible; counted once per change of the library or the
    // hidden items.
    int hiddenFamilyCount() const;
    // Starts a scan unless one runs.
    void rescan();

    // The toolbar.
    ContentViewToolbar::HiddenItemsState hiddenItemsState() const;
    QList<platform::MenuItem> hiddenItemsMenu() const;
    // Empty when the driver offers no clean-up.
    QList<platform::MenuItem> stripCleanupMenu() const;
    ContentViewToolbar::VisualsState visualsState() const;
    QList<platform::MenuItem> visualsMenuContent() const;

signals:
    // The library, the hidden items, the capture state, the journal's status or a setting changed.
    void changed();
    void captureRequestChanged();

private:
    void observeHiddenItems();
    void observeShowHidden();

    PluginLibrary& library_;
    LibraryDisplaySettings& settings_;
    HiddenItemsStore& hidden_;
    VisualCaptureService& capture_;
    ThumbnailStore& thumbnails_;
    InsertionCenter& insertions_;
    platform::Workspace& workspace_;
    platform::MainQueue& queue_;
    Collaborators collaborators_;
    std::optional<CaptureSheetRequest> captureRequest_;
    // The values the observers saw last.
    QSet<QString> seenManufacturers_;
    QSet<PluginType> seenTypes_;
    bool seenShowHidden_;
    mutable std::optional<int> hiddenFamilyCount_;
};

} // namespace orvane
