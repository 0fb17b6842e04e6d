#pragma once
// The capture inside Logic Pro as the core sees it: which plug-ins a batch would photograph and
// in which order, the built-in plug-ins this Logic version no longer offers, the picture of a
// sibling channel variant reused instead of a capture, the journalled request of a batch and the
// batch of one plug-in (both handed to the batch run), and the photograph of a plug-in window the
// user opened in Logic. Lives on the main thread; the copy of a sibling's picture and the
// open-window photograph are blocking code for a worker or the batch run's thread.

#include "LogicOrvane/capture/ChannelVariantKind.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/LogLevel.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/text/LocalizedCollator.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class InsertionCenter;
class ScreenCapturePermission;
class ThumbnailStore;
class VisualCaptureService;
} // namespace orvane

namespace orvane::logic {

class LogicNativeCatalog;
class LogicWindowFinder;

class LogicVisualCapture : public DAWVisualCapture {
    Q_OBJECT

public:
    // The batch run, given the plug-ins to capture in order. An empty one starts nothing.
    using Runner = std::function<void(const QList<AudioPlugin>& plugins)>;
    // The library's plug-ins, in library order (main thread).
    using LibraryPlugins = std::function<QList<AudioPlugin>()>;

    // A sibling's picture is read at most this large on its longer side, in pixels.
    static constexpr int maximumCopiedSide = 8192;

    struct Collaborators {
        VisualCaptureService& service;
        ThumbnailStore& thumbnails;
        InsertionCenter& journal;
        // The persisted unavailable marks, per Logic version.
        const LogicNativeCatalog& marks;
        // Where the marks are stored, removed when the user re-authorises them.
        platform::UserDefaults& defaults;
        LogicWindowFinder& windows;
        ScreenCapturePermission& permission;
        LibraryPlugins libraryPlugins;
        const platform::Workspace& workspace;
        platform::MainQueue& queue;
        Runner runner;
    };

    // Reads the marks of the current Logic version.
    explicit LogicVisualCapture(Collaborators collaborators, QObject* parent = nullptr);

    static LogicVisualCapture& shared();
    // The program's capture, put together at the edition's root (LogicVisualCaptureProgram.cpp).
    static std::unique_ptr<LogicVisualCapture> makeShared();

    bool canCapture(PluginType type) const override;
    // The other makers' Audio Units marked for the capture inside Logic (or, when `onlyMissing`,
    // without any picture) after the built-in plug-ins; those of the five types Logic shows that
    // need a picture and are not marked unavailable, one per component key, in capture order.
    QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>& nativePlugins,
                                         const QList<AudioPlugin>& otherPlugins, bool onlyMissing) const override;
    // Refreshes the marks, journals the request and hands the selection, even an empty one, to the run.
    void logBatchRequest(const QList<AudioPlugin>& nativePlugins, const QList<AudioPlugin>& otherPlugins,
                         bool onlyMissing, const std::optional<QString>& hiddenNote) override;
    // The plug-in alone, whatever the selection would say of it.
    void startBatch(const AudioPlugin& plugin) override;
    // The open-window photograph, on a worker.
    void capture(const AudioPlugin& plugin) override;
    QSet<QString> unavailableNativeKeys() const override { return unavailableNativeKeys_; }
    void clearUnavailableMarks() override;
    // The version of the Logic copy in use.
    std::optional<QString> dawVersion() const override;
    QString helpText() const override;
    QString symbolName() const override { return QStringLiteral("applelogo"); }

    // A built-in plug-in absent from Logic's menus: marked under the current version and no
    // longer proposed.
    void markNativeUnavailable(const QString& componentKey);
    // Logic's windows as this capture finds them; the batch run photographs through it too.
    LogicWindowFinder& windows() const { return tools_.windows; }
    // The note on hidden plug-ins of the last request, which the batch start takes once.
    std::optional<QString> takePendingHiddenNote();

    // True when `a` is captured before `b`: Instrument slot, MIDI FX, audio effects, audio effects
    // that can reuse a sibling's picture, Drum Machine Designer; by name within each.
    static bool captureOrder(const AudioPlugin& a, const AudioPlugin& b,
                             const platform::LocalizedCollator& collator = platform::LocalizedCollator::current());
    // The kind of an audio effect's channel variant; none for every other type.
    static ChannelVariantKind reusableVariantKind(const AudioPlugin& plugin);
    // Another variant of the plug-in's card that has a picture, the most stereo first (main thread).
    std::optional<AudioPlugin> variantWithVisual(const AudioPlugin& plugin) const;
    // The source's picture stored as the target's, blocking (not the main thread). Throws
    // CaptureError unreadableImage, or the store's errors.
    void copyVisual(const AudioPlugin& source, const AudioPlugin& target);
    // The picture of a sibling variant taken for the plug-in and counted as captured; false when
    // there is none or it could not be copied (the plug-in is then captured inside Logic).
    // Blocking: the batch run's thread.
    bool reuseVariantVisual(const AudioPlugin& plugin);
    // The picture of the plug-in window open in Logic stored as the plug-in's, blocking (a
    // worker); refused while a batch runs. Every outcome ends as a journal line.
    void captureFromOpenWindow(const AudioPlugin& plugin);

private:
    void setUnavailableNativeKeys(const QSet<QString>& keys);
    // Queued for the main thread, in order.
    void log(LogLevel level, const QString& message) const;

    Collaborators tools_;
    QSet<QString> unavailableNativeKeys_;
    std::optional<QString> pendingHiddenNote_;
};

} // namespace orvane::logic
