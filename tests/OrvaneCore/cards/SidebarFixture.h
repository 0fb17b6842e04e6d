/*
 * Prepares the state that sidebar tests share and records what the model asks for. A test fills
 * the library with show(), marks pictures with picture(), then drives the model and reads the
 * recorded lists, the journal or the batch requests. The fixture only holds dawCapture, so a test
 * that needs it must first set it as the driver's visual capture.
 */
#pragma once
// A library on in-memory stores with the sidebar's model over it, a DAW capture whose answers a
// test sets and whose batch requests it reads, a capture service, format links, and the
// callbacks the main window would give, recorded.

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/SidebarModel.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "family/CaptureActivity.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

#include <QTemporaryDir>
#include <functional>

namespace orvane::testing {

// Captures through the DAW whatever `capturable` keeps; records each requested batch.
class ScriptedDAWCapture : public DAWVisualCapture {
public:
    // Keeps names rather than plug-ins, so a test can compare with plain string lists. A request
    // without a hidden note has an empty scope.
    struct Request {
        QStringList natives, others;
        bool onlyMissing = false;
        QString scope;
    };

    // Asked for native and other plug-ins alike. A test may replace it but not empty it, as
    // calling an empty std::function throws.
    std::function<bool(const AudioPlugin&)> capturable = [](const AudioPlugin&) { return true; };
    QList<Request> requests;

    bool canCapture(PluginType) const override { return true; }
    // Native plug-ins come first and each list keeps its order. With natives A and B, others C,
    // and a rule that refuses B, the result is A, C. The last flag has no effect.
    QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>& natives, const QList<AudioPlugin>& others,
                                         bool) const override {
        QList<AudioPlugin> kept;
        for (const AudioPlugin& plugin : natives + others) {
            if (capturable(plugin))
                kept.append(plugin);
        }
        return kept;
    }
    void logBatchRequest(const QList<AudioPlugin>& natives, const QList<AudioPlugin>& others, bool onlyMissing,
                         const std::optional<QString>& hiddenNote) override {
        requests.append({names(natives), names(others), onlyMissing, hiddenNote.value_or(QString())});
    }
    // Neither call is recorded, so requests holds nothing but what came through logBatchRequest.
    void startBatch(const AudioPlugin&) override {}
    void capture(const AudioPlugin&) override {}
    QSet<QString> unavailableNativeKeys() const override { return {}; }
    void clearUnavailableMarks() override {}
    std::optional<QString> dawVersion() const override { return std::nullopt; }
    QString helpText() const override { return {}; }
    QString symbolName() const override { return {}; }

    static QStringList names(const QList<AudioPlugin>& plugins) {
        QStringList list;
        for (const AudioPlugin& plugin : plugins)
            list << plugin.name;
        return list;
    }
};

class SidebarFixture : public CardStoresFixture {
protected:
    // A plug-in of `maker` whose component key is `key` (its name by default).
    static AudioPlugin make(const QString& name, const QString& maker, PluginFormat format = PluginFormat::au,
                            PluginType type = PluginType::effect, QString key = {}) {
        // make("Eq", "Acme") gets the component key "Eq". Two plug-ins of the same name need keys
        // of their own, or they would share one.
        AudioPlugin plugin = plug(name, format, key.isEmpty() ? name : key, type);
        plugin.manufacturer = maker;
        return plugin;
    }
    void show(const QList<AudioPlugin>& plugins) { library.setScannedPlugins(plugins); }
    // Tells the store that a picture exists under this key, without writing an image.
    void picture(const QString& key) { thumbnails.markChanged(key, true); }
    QStringList journalLines() const { return h.journal(); }

    std::shared_ptr<ScriptedDAWCapture> dawCapture = std::make_shared<ScriptedDAWCapture>();
    // Declared before paths, which is built from it, and removed from disk only after the members
    // below are gone.
    QTemporaryDir dir;
    platform::AppPaths paths{dir.filePath("support"), dir.filePath("Desktop"), "/", dir.path()};
    platform::FakeDistributedNotifications notifications;
    // Takes notifications and paths from above, so it has to stay below them, and above the
    // capture service that borrows it.
    family::CaptureActivity activity{notifications, stores.clock, paths};
    platform::FakeScreenCapture screen;
    platform::MainBundle bundle;
    VisualCaptureService capture{{.defaults = &stores.storeDefaults,
                                  .journal = &h.center,
                                  .thumbnails = &thumbnails,
                                  .favorites = &stores.favorites,
                                  .variants = &h.variants,
                                  .activity = &activity,
                                  .prompter = &stores.prompter,
                                  .permission = ScreenCapturePermission(screen, h.workspace),
                                  .bundle = &bundle,
                                  .paths = &paths}};
    FormatLinkStore links{stores.storeDefaults};
    PluginLibrary library{stores.collaborators()};

    // Declared before the model, whose callbacks append to these lists, so they outlive it.
    QStringList capturedMakers, openedWindows, aliasPanels, clearedMakers;
    // Comes last because it borrows the library, the links and the capture service. Its callbacks
    // carry nothing out: clearManufacturerVisuals, for one, notes the maker and drops both plug-in
    // lists.
    SidebarModel model{library,
                       {.groups = &stores.groups,
                        .favorites = &stores.favorites,
                        .chains = &chains,
                        .capture = &capture,
                        .thumbnails = &thumbnails,
                        .formatLinks = &links,
                        .journal = &h.center,
                        .queue = &stores.queue,
                        .onCaptureVisuals = [this](const QString& maker) { capturedMakers << maker; },
                        .openWindow = [this](const QString& id) { openedWindows << id; },
                        .openAliasPanel = [this](const QString& maker) { aliasPanels << maker; },
                        .clearManufacturerVisuals = [this](const QString& maker, const QList<AudioPlugin>&,
                                                           const QList<AudioPlugin>&) { clearedMakers << maker; }}};
};

} // namespace orvane::testing
