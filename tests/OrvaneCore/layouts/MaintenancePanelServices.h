#pragma once
// What the format merge and manufacturer alias panels reach, for their tests: a library on the
// test stores whose rebuilds are counted, the journal, and the toasts it shows, recorded.

#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/services/ToastController.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/NoScreens.h"

#include <atomic>
#include <gtest/gtest.h>

namespace orvane::testing {

struct MaintenancePanelServices : LibraryServices {
    MaintenancePanelServices() {
        QObject::connect(&toasts.model(), &ToastModel::messageChanged, [this] {
            if (!toasts.model().message().isEmpty())
                shownToasts.append({toasts.model().style(), toasts.model().message()});
        });
    }
    ~MaintenancePanelServices() { platform::Worker::waitForAll(); }

    PluginLibrary::Collaborators countingCollaborators() {
        PluginLibrary::Collaborators with = collaborators();
        with.formatMatch = [this](const QList<AudioPlugin>& au, const QList<AudioPlugin>& external,
                                  const QHash<QString, QString>& links, const QSet<QString>& splits,
                                  const QHash<QString, QString>& aliases) {
            ++rebuilds;
            return FormatMatcher::match(au, external, links, splits, aliases, clock);
        };
        return with;
    }

    // The library made of these Audio Units and DAW plug-ins, rebuilt once, not counted.
    void load(const QList<AudioPlugin>& audioUnits, const QList<AudioPlugin>& external) {
        library.setAuPlugins(audioUnits);
        library.setExternalPlugins(external);
        rebuildAndWait(false);
        rebuilds = 0;
        journal.clearLog();
    }
    void rebuildAndWait(bool logLines) {
        bool done = false;
        library.rebuild(logLines, [&done] { done = true; });
        ASSERT_TRUE(queue.runUntil([&done] { return done; }));
    }
    // Lets a rebuild started elsewhere reach the library: workers end and what they posted runs, until
    // neither leaves more.
    void settle() {
        do
            platform::Worker::waitForAll();
        while (queue.runPending() > 0);
    }

    QStringList journalMessages() const {
        QStringList all;
        for (const InsertionLogEntry& entry : journal.entries())
            all << entry.level.rawValue() + u' ' + entry.message;
        return all;
    }

    std::shared_ptr<FakeDAWDriver> driver = std::make_shared<FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    NoScreens screens;
    ToastController toasts{queue, clock, screens};
    platform::SharedInstance<ToastController>::Scope toastScope{toasts};
    QList<std::pair<ToastStyle, QString>> shownToasts;
    std::atomic<int> rebuilds = 0;
    PluginLibrary library{countingCollaborators()};
};

} // namespace orvane::testing
