/*
 * Drives an InsertionCenter through a harness of fakes and checks what an insertion request leaves
 * behind: journal lines, status, toasts and the requests handed to the DAW session. Sessions run
 * off the main thread, so a test arranges the fakes first, calls the centre, then drains the queue
 * with finish() or runUntil() before it reads results; checks placed before that drain cover what
 * the call does synchronously. Tables of cases build a new harness per row, while the other tests
 * share the fixture's. The later tests cover sessions lent to a caller and insertions for capture,
 * which hand their result to a callback instead of reporting it.
 */
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "tests/support/core/FakeDAWInsertionError.h"
#include "tests/support/core/FakeDAWPluginSource.h"
#include "tests/support/core/FakeNativeCatalog.h"
#include "tests/support/core/InsertionCenterHarness.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace orvane;
using namespace orvane::platform;
using namespace std::chrono_literals;
using orvane::testing::FakeDAWInsertionError;
using orvane::testing::FakeDAWPluginSource;
using orvane::testing::FakeNativeCatalog;
using Harness = orvane::testing::InsertionCenterHarness;
using Toast = Harness::Toast;
using Status = InsertionCenter::Status;

namespace {

// The name doubles as the id, and the manufacturer and component codes are fixed, so records
// differ only by name, type and format. startLine() relies on the fixed manufacturer.
AudioPlugin plugin(const QString& name, PluginType type = PluginType::effect, PluginFormat format = PluginFormat::au) {
    return AudioPlugin{.id = name,
                       .name = name,
                       .manufacturer = QStringLiteral("Acme"),
                       .detectedType = type,
                       .typeCode = QStringLiteral("aufx"),
                       .subtypeCode = QStringLiteral("cheq"),
                       .manufacturerCode = QStringLiteral("Acme"),
                       .format = format};
}

// `closing` is whatever follows the manufacturer: "Effet" gives "(Acme, Effet)" and "Effet, AU"
// gives "(Acme, Effet, AU)". It fits only records made by plugin(), since the manufacturer is
// written in.
QString startLine(const QString& name, const QString& closing) {
    return QString::fromUtf8("──── Insertion de « ") + name + QString::fromUtf8(" » (Acme, ") + closing + u')';
}

// Text shared by the status and the toast while a session runs. Inside Status::running(...) the
// inner call is this helper, the outer one the status factory.
QString running(const QString& name) {
    return QString::fromUtf8("Insertion de « ") + name + QString::fromUtf8(" »…");
}

// Must stay equal to the text the fake session returns when no onInsert is set, because many tests
// expect it without arranging an answer. failWith() returns it too once its failures are used up.
QString inserted(const QString& name) {
    return QString::fromUtf8("« ") + name + QString::fromUtf8(" » inséré.");
}

// Holds one harness per test, plus helpers that read the journal's levels and the session's
// requests or make sessions fail.
class InsertionCenterInsertionTest : public ::testing::Test {
protected:
    // Levels in journal order, so index i here belongs to line i of h.journal().
    QList<LogLevel> levels() const {
        QList<LogLevel> result;
        for (const InsertionLogEntry& entry : h.center.entries())
            result << entry.level;
        return result;
    }

    // A request is listed even when its session then threw: the mono tests count the refused
    // attempt as well as the retry.
    QList<InsertionRequest> requests() const { return h.driver->sessions->insertedRequests(); }

    // Sessions fail with `error` as long as `failures` lasts, then succeed.
    void failWith(FakeDAWInsertionError::Answers error, int failures = 1) {
        // The count sits behind a shared pointer so that copies of the handler count down
        // together, and it is atomic because the handler runs on the session's thread while the
        // test owns the main one.
        auto left = std::make_shared<std::atomic<int>>(failures);
        h.driver->sessions->onInsert = [error, left](const InsertionRequest& request, const DAWSession::Log&) {
            // The old value is compared: with failures = 1 the first call sees 1 and throws, the
            // second sees 0 and succeeds. Later calls go below zero and still succeed.
            if ((*left)-- > 0)
                throw FakeDAWInsertionError(error);
            return inserted(request.pluginName);
        };
    }

    // GoogleTest builds a new fixture for each test, so answers, stored types and journal lines do
    // not carry over from one test to the next.
    Harness h;
};

TEST_F(InsertionCenterInsertionTest, AnInsertionRunsTheSessionOffTheMainThreadAndReportsItsTextAfterItsLines) {
    // Starts as true so that the final check also fails if the insert handler never ran.
    std::atomic<bool> onMainThread{true};
    h.driver->sessions->onLogEnvironment = [](const DAWSession::Log& log) {
        log(LogLevel::info, QStringLiteral("FakeDAW 11.2, français"));
    };
    // Captures the local flag by reference, so the session has to be finished before this test
    // returns; h.finish() below sees to that.
    h.driver->sessions->onInsert = [&](const InsertionRequest& request, const DAWSession::Log& log) {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        log(LogLevel::warning, QStringLiteral("Piste 3 sélectionnée"));
        return QString::fromUtf8("« ") + request.pluginName + QString::fromUtf8(" » inséré sur la piste 3.");
    };

    h.center.insert(plugin("Channel EQ"), InsertionSlot::audioFX);
    // Read before the queue is drained: status, running toast and activation are all in place when
    // insert() returns, without waiting for the session.
    EXPECT_EQ(h.center.status(), Status::running(running("Channel EQ")));
    EXPECT_EQ(h.toasts, QList<Toast>({{ToastStyle::running, running("Channel EQ")}}));
    EXPECT_EQ(h.daw->activations.load(), 1);
    ASSERT_TRUE(h.finish());

    const QString outcome = QString::fromUtf8("« Channel EQ » inséré sur la piste 3.");
    // The order is the point: the centre's start line, the environment line, the line logged
    // during the insert, and last the text the session returned, which the centre adds at success
    // level.
    EXPECT_EQ(h.journal(), QStringList({startLine("Channel EQ", "Effet"), "FakeDAW 11.2, français",
                                        "Piste 3 sélectionnée", outcome}));
    EXPECT_EQ(levels(), QList<LogLevel>({LogLevel::info, LogLevel::info, LogLevel::warning, LogLevel::success}));
    EXPECT_EQ(h.center.status(), Status::success(outcome));
    EXPECT_EQ(h.toasts.last(), (Toast{ToastStyle::success, outcome}));
    EXPECT_FALSE(onMainThread);
    EXPECT_EQ(h.driver->sessions->environmentLogs(), 1);
    // The session is opened for the process of the DAW that is running, and only one is opened.
    EXPECT_EQ(h.driver->sessionProcessIdentifiers(), QList<qint64>({h.daw->processIdentifier()}));
    // ASSERT stops the test here if the list is empty, since the lines below index into it.
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(requests()[0].pluginName, "Channel EQ");
    EXPECT_EQ(requests()[0].type, PluginType::effect);
    EXPECT_EQ(requests()[0].forcedSlot, InsertionSlot::audioFX);
    EXPECT_FALSE(requests()[0].loadStereoPlaceholder);
}

TEST_F(InsertionCenterInsertionTest, TheSessionsLinesReachTheJournalWhileItStillRuns) {
    h.driver->sessions->onLogEnvironment = [](const DAWSession::Log& log) {
        log(LogLevel::info, QStringLiteral("environnement"));
    };
    // Has to come before insert(): without the hold the session could end before the check, and a
    // line delivered only at the end would pass as well.
    h.driver->sessions->hold();
    h.center.insert(plugin("Channel EQ"));

    // The session stays held until released, so the line came in while it ran.
    ASSERT_TRUE(
        h.queue.runUntil([&] { return h.driver->sessions->waiting() == 1 && h.journal().contains("environnement"); }));
    // An early line must not be taken for the end of the run: the centre is still busy after it
    // has arrived.
    EXPECT_TRUE(h.center.isBusy());

    // finish() needs the session to end, so the hold is lifted first.
    h.driver->sessions->release();
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(h.journal().last(), inserted("Channel EQ"));
}

TEST_F(InsertionCenterInsertionTest, WhileBusyAnInsertionOnlyShowsAWarningToast) {
    const AudioPlugin mono = plugin("Compressor (m)");
    // No session runs here. A running status set from outside, as for a chain, is enough to make
    // the centre turn insertions away.
    h.center.setStatus(Status::running(QString::fromUtf8("Chaîne « Voix »…")));

    h.center.insert(mono);
    h.center.defineTypeAndInsert(mono);
    // Runs whatever was posted, so that a type question put off to a later turn would show up in
    // the alerts checked below.
    h.queue.runPending();

    const Toast busy{ToastStyle::warning, QString::fromUtf8("Une insertion est déjà en cours…")};
    EXPECT_EQ(h.toasts, QList<Toast>({busy, busy}));
    EXPECT_TRUE(h.center.entries().empty());
    // A refused insertion must not count as a use, or the family would remember a variant that
    // never went in.
    EXPECT_TRUE(h.variants.lastUsed().isEmpty());
    EXPECT_TRUE(h.prompter.alerts.empty());
    EXPECT_EQ(h.center.status(), Status::running(QString::fromUtf8("Chaîne « Voix »…")));

    // Once free, the same insertion is remembered as the family's last used variant.
    h.center.setStatus(Status::idle());
    h.center.insert(mono);
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(h.variants.lastUsed().value(mono.familyKey()), mono.componentKey());
    // One request in total, although insert() was called twice and defineTypeAndInsert() once: the
    // two calls made while busy were dropped, not queued for later.
    EXPECT_EQ(requests().size(), 1);
}

TEST_F(InsertionCenterInsertionTest, AnAudioUnitOfUnknownTypeIsAskedAboutThenInsertedWithoutItsForcedSlot) {
    const AudioPlugin unknown = plugin("Mystère", PluginType::unknown);
    // Queued ahead of the question, which is put while finish() drains the queue. In these tests
    // button 0 answers Instrument, 1 answers Effect and 2 cancels.
    h.prompter.answerButton(1); // "Effet audio"

    h.center.insert(unknown, InsertionSlot::midiFX);
    EXPECT_TRUE(h.prompter.alerts.empty()); // asked after the calling event
    ASSERT_TRUE(h.finish());

    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_EQ(h.typeOverrides.override(unknown), PluginType::effect);
    // The line about the type precedes the start line, and the start line already carries the
    // answered type, so the insertion proper begins only after the answer is stored.
    EXPECT_EQ(h.journal(), QStringList({QString::fromUtf8("Type de « Mystère » défini sur « Effet » (mémorisé)."),
                                        startLine("Mystère", "Effet"), inserted("Mystère")}));
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(requests()[0].type, PluginType::effect);
    // midiFX was asked for while the type was unknown. The request made after the answer carries
    // the type alone and leaves the slot open.
    EXPECT_EQ(requests()[0].forcedSlot, std::nullopt);

    // The answer is remembered: no second question.
    h.center.insert(unknown);
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_EQ(requests().size(), 2);
}

TEST_F(InsertionCenterInsertionTest, ACancelledTypeQuestionLeavesNoTrace) {
    h.prompter.answerButton(2); // "Annuler"
    h.center.insert(plugin("Mystère", PluginType::unknown));
    ASSERT_TRUE(h.finish());

    EXPECT_EQ(h.prompter.alerts.size(), 1u);
    // The journal is empty because the start line is not written until the type is settled;
    // cancelling comes before that point, so there is nothing to undo.
    EXPECT_TRUE(h.center.entries().empty());
    EXPECT_TRUE(h.toasts.isEmpty());
    EXPECT_EQ(h.center.status(), Status::idle());
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(InsertionCenterInsertionTest, TheStoredCorrectionDecidesTheTypeAndOnlyAnUnknownAudioUnitIsAsked) {
    // `stored` is put in the override store before the call, `requested` is the type the session
    // must receive, and `questions` is the number of alerts shown.
    struct Case {
        const char* name;
        AudioPlugin plugin;
        std::optional<PluginType> stored;
        bool defineType; // through "Définir le type…", answered Instrument
        PluginType requested;
        int questions;
    };
    // Detected as an effect, marked instrument on the record, with nothing in the store. The
    // request must say effect, so a stale override travelling with a record has no influence.
    AudioPlugin carriesOverride = plugin("Porteur");
    carriesOverride.typeOverride = PluginType::instrument;
    // The first two rows mark the limits of the question: an unknown type is passed on as unknown
    // for a VST3, and an unknown Audio Unit is not asked about when the store has an answer.
    const Case cases[] = {
        {"a VST3 of unknown type goes in as it is", plugin("Vst", PluginType::unknown, PluginFormat::vst3),
         std::nullopt, false, PluginType::unknown, 0},
        {"a stored correction settles an unknown Audio Unit", plugin("Corrigé", PluginType::unknown),
         PluginType::instrument, false, PluginType::instrument, 0},
        {"the record's own override gives way to the store", carriesOverride, std::nullopt, false, PluginType::effect,
         0},
        {"defining the type asks even for a known type", plugin("Connu"), std::nullopt, true, PluginType::instrument,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness per row keeps a stored type or an unused button answer from leaking into
        // the next row.
        Harness local;
        if (c.stored)
            local.typeOverrides.setOverride(c.stored, c.plugin);
        if (c.defineType) {
            // Button 0 answers Instrument. It is queued only for the row that asks, so the other
            // rows run with no answer prepared.
            local.prompter.answerButton(0);
            local.center.defineTypeAndInsert(c.plugin);
        } else {
            local.center.insert(c.plugin);
        }
        ASSERT_TRUE(local.finish());
        EXPECT_EQ(int(local.prompter.alerts.size()), c.questions);
        const QList<InsertionRequest> made = local.driver->sessions->insertedRequests();
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made[0].type, c.requested);
        EXPECT_EQ(local.center.status(), Status::success(inserted(c.plugin.name)));
    }
}

TEST_F(InsertionCenterInsertionTest, TheStartLineNamesTheFormatOrNativeCategoryOnlyWithADAWPluginSource) {
    auto catalog = std::make_shared<FakeNativeCatalog>();
    // Only "m4l" is a listed category, so a device filed under "other" has no title to show and
    // falls back to the general wording.
    catalog->answers.optionalCategories = {{.id = "m4l", .title = "Max for Live"}};
    struct Case {
        const char* name;
        bool source;
        bool withCatalog;
        AudioPlugin plugin;
        QString closing;
    };
    // The format or category appears only with a plug-in source. Then a plug-in shows its format,
    // a device in a listed category shows that title, and other devices, or those met without a
    // catalogue, show "natif de" and the DAW's short name.
    const Case cases[] = {
        {"no source: the label alone", false, true, catalog->device("Operator", PluginType::instrument, "m4l"),
         "Instrument"},
        {"an Audio Unit", true, false, plugin("Channel EQ"), "Effet, AU"},
        {"a VST2", true, false, plugin("Vst", PluginType::effect, PluginFormat::vst2), "Effet, VST2"},
        {"a device of a listed category", true, true, catalog->device("LFO", PluginType::effect, "m4l"),
         "Effet, Max for Live"},
        {"a device of another category", true, true, catalog->device("Echo", PluginType::effect, "other"),
         "Effet, natif de Live"},
        {"a device without category", true, true, catalog->device("Reverb"), "Effet, natif de Live"},
        {"a device without catalogue", true, false, catalog->device("Reverb"), "Effet, natif de Live"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness local;
        // The short name ends up in the fallback: "natif de " followed by "Live" is the closing
        // expected in the last three rows.
        local.driver->answers.shortName = "Live";
        if (c.source)
            local.driver->answers.pluginSource = std::make_shared<FakeDAWPluginSource>();
        if (c.withCatalog)
            local.driver->answers.nativeCatalog = catalog;
        local.center.insert(c.plugin);
        ASSERT_TRUE(local.finish());
        // Guards first(), which must not be called on an empty list.
        ASSERT_FALSE(local.journal().isEmpty());
        // Built by hand rather than with startLine(), which fixes the manufacturer to "Acme"; here
        // it is taken from the record, whether a plug-in or a catalogue device.
        EXPECT_EQ(local.journal().first(), QString::fromUtf8("──── Insertion de « ") + c.plugin.name +
                                               QString::fromUtf8(" » (") + c.plugin.manufacturer + ", " + c.closing +
                                               ")");
    }
}

TEST_F(InsertionCenterInsertionTest, ARefusedInsertionIsReportedAfterItsStartLineAndNeverReachesTheDAW) {
    // The fixture's harness only supplies the setting's name for the expected text; the refusals
    // themselves run on a local harness per row.
    const QString permissionMessage = QString::fromUtf8("Autorisation « ") + h.permission.settingName() +
                                      QString::fromUtf8(" » requise. Ouverture des Réglages Système…");
    // `message` is expected in three places, namely the journal, the status and the toast, and
    // `settingsOpened` tells whether the refusal also opens a settings page.
    struct Case {
        const char* name;
        std::function<void(Harness&)> arrange;
        AudioPlugin plugin;
        QString message;
        bool settingsOpened;
    };
    const DAWWarning bridge{.insertionMessage = QString::fromUtf8("Insertion impossible : pont absent.")};
    const Case cases[] = {
        {"a type that goes on no strip", [](Harness&) {}, plugin("Mix", PluginType::mixer),
         QString::fromUtf8("Le type « Mixeur » ne peut pas être inséré sur une tranche."), false},
        {"a plug-in the driver refuses",
         [](Harness& x) { x.driver->answers.canInsert = [](const AudioPlugin&) { return false; }; },
         plugin("Midi", PluginType::midiProcessor),
         QString::fromUtf8("« Midi » (processeur midi) : ce type de plugin n'est pas pris en charge par FakeDAW."),
         false},
        {"the permission is checked before the DAW's running state",
         [](Harness& x) {
             // Both obstacles are set at once, a missing permission and no running DAW. Only the
             // permission message is expected, which pins the order of the two checks.
             x.driver->answers.requiresAccessibility = true;
             x.accessibility.setTrusted(false);
             x.driver->answers.runningApplication = nullptr;
         },
         plugin("Channel EQ"), permissionMessage, true},
        {"the DAW is not running", [](Harness& x) { x.driver->answers.runningApplication = nullptr; },
         plugin("Channel EQ"), QString::fromUtf8("FakeDAW n'est pas lancé."), false},
        {"a DAW warning", [&](Harness& x) { x.warnings.setCurrent(bridge); }, plugin("Channel EQ"),
         bridge.insertionMessage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness local;
        c.arrange(local);
        local.center.insert(c.plugin);
        ASSERT_TRUE(local.finish());

        // Two lines and no more: the start line comes even for a refusal, so the journal shows
        // which plug-in the error belongs to.
        EXPECT_EQ(local.journal(),
                  QStringList({startLine(c.plugin.name, c.plugin.effectiveType().label()), c.message}));
        EXPECT_EQ(local.center.entries().back().level, LogLevel::error);
        EXPECT_EQ(local.center.status(), Status::failure(c.message));
        // The error toast is the only one: a refusal is found before any running toast is shown.
        EXPECT_EQ(local.toasts, QList<Toast>({{ToastStyle::error, c.message}}));
        // Neither brought to the front nor given a session: the refusal is decided before the DAW
        // is touched.
        EXPECT_EQ(local.daw->activations.load(), 0);
        EXPECT_TRUE(local.driver->sessionProcessIdentifiers().isEmpty());
        EXPECT_EQ(!local.workspace.openedUrls.isEmpty(), c.settingsOpened);
    }
}

TEST_F(InsertionCenterInsertionTest, AMissingPermissionMattersOnlyToADriverThatNeedsIt) {
    // The permission is missing just as in the refusal test, but requiresAccessibility is left
    // alone, so the insertion goes through and no settings page opens.
    h.accessibility.setTrusted(false);
    h.center.insert(plugin("Channel EQ"));
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(h.center.status(), Status::success(inserted("Channel EQ")));
    EXPECT_TRUE(h.workspace.openedUrls.isEmpty());
}

TEST_F(InsertionCenterInsertionTest, TheSessionWaitsUpToASecondOnTheMonotonicClockForTheDAWToComeToTheFront) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> arrange;
        Clock::Duration waited;
    };
    // `waited` is time on the fake clock. It is compared exactly, so in the 300 ms row the wait
    // must look again at that very mark and stop there, and in the rows where the DAW stays
    // inactive it must give up at 1 s.
    const Case cases[] = {
        {"already active", [](Harness& x) { x.daw->active = true; }, 0ms},
        {"active on activation", [](Harness&) {}, 0ms},
        {"active after 300 ms",
         [](Harness& x) { x.daw->activeWhen = [&clock = x.clock] { return clock.elapsed() >= 300ms; }; }, 300ms},
        {"never active", [](Harness& x) { x.daw->activeOnActivate = false; }, 1s},
        {"never active, the wall clock put back an hour meanwhile",
         [](Harness& x) {
             // The flag is behind a pointer so that this non-mutable lambda can change it and
             // copies of the lambda share it. The first time it is asked, with the wait already
             // begun, it moves the date; later calls only answer no.
             x.daw->activeWhen = [&clock = x.clock, jumped = std::make_shared<bool>(false)] {
                 if (!*jumped) {
                     *jumped = true;
                     // Puts the date back 3600 s but must leave elapsed() alone. A deadline taken
                     // from the date would now lie an hour and a second away, where the row
                     // expects 1 s.
                     clock.setDate(clock.date().addSecs(-3600));
                 }
                 return false;
             };
         },
         1s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness local;
        c.arrange(local);
        local.center.insert(plugin("Channel EQ"));
        ASSERT_TRUE(local.finish());
        EXPECT_EQ(local.clock.elapsed(), c.waited);
        // One activation per insertion, also when the DAW was in front already and also when it
        // never comes to the front: the wait does not ask again.
        EXPECT_EQ(local.daw->activations.load(), 1);
        EXPECT_EQ(local.center.status(), Status::success(inserted("Channel EQ"))); // driven in any case
    }
}

TEST_F(InsertionCenterInsertionTest, ASessionFailureIsReportedWithItsMenuItemsBeforeAndItsTipAfter) {
    const QString tip =
        QString::fromUtf8("Astuce : menu 🧩 › « Exporter le diagnostic » pour analyser l'interface.");
    // `lines` and `levels` run in parallel and both leave out the start line, while `toast` is the
    // last one shown, after the running toast.
    struct Case {
        const char* name;
        std::function<void(Harness&)> arrange;
        QStringList lines; // after the start line
        QList<LogLevel> levels;
        Status status;
        Toast toast;
    };
    // Builds an arrangement from an error. The error is captured by value at both levels because
    // the handler outlives this call and the temporary passed to it.
    const auto throwing = [](FakeDAWInsertionError::Answers error) {
        return [error](Harness& x) {
            x.driver->sessions->onInsert = [error](const InsertionRequest&, const DAWSession::Log&) -> QString {
                throw FakeDAWInsertionError(error);
            };
        };
    };
    const QString notFound = QString::fromUtf8("Plugin introuvable dans le menu.");
    // Menu items become one info line before the error, joined by " · ", and the tip an info line
    // after it. A cancellation by the user is no failure: info level, idle status and a warning
    // toast instead of an error one.
    const Case cases[] = {
        {"items and tip",
         throwing({.message = notFound, .menuItems = {"Audio Units", "Logic"}, .suggestsInterfaceAnalysis = true}),
         {QString::fromUtf8("Éléments du menu : Audio Units · Logic"), notFound, tip},
         {LogLevel::info, LogLevel::error, LogLevel::info},
         Status::failure(notFound),
         {ToastStyle::error, notFound}},
        {"neither",
         throwing({.message = notFound}),
         {notFound},
         {LogLevel::error},
         Status::failure(notFound),
         {ToastStyle::error, notFound}},
        {"cancelled by the user",
         throwing({.message = QString::fromUtf8("Annulé dans FakeDAW."), .isCancelledByUser = true}),
         {QString::fromUtf8("Annulé dans FakeDAW.")},
         {LogLevel::info},
         Status::idle(),
         {ToastStyle::warning, QString::fromUtf8("Annulé dans FakeDAW.")}},
        {"another error, worded by the driver",
         [](Harness& x) {
             // Not the driver's own error type, so the text goes through the driver's wording:
             // "socket fermée" becomes "Erreur de FakeDAW : socket fermée".
             x.driver->sessions->onInsert = [](const InsertionRequest&, const DAWSession::Log&) -> QString {
                 throw std::runtime_error("socket fermée");
             };
         },
         {QString::fromUtf8("Erreur de FakeDAW : socket fermée")},
         {LogLevel::error},
         Status::failure(QString::fromUtf8("Erreur de FakeDAW : socket fermée")),
         {ToastStyle::error, QString::fromUtf8("Erreur de FakeDAW : socket fermée")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness local;
        c.arrange(local);
        local.center.insert(plugin("Channel EQ"));
        ASSERT_TRUE(local.finish());

        QStringList lines = local.journal();
        ASSERT_FALSE(lines.isEmpty());
        // Drops the start line, which the table leaves out; the check above makes sure there is
        // one to drop.
        lines.removeFirst();
        EXPECT_EQ(lines, c.lines);
        QList<LogLevel> levels;
        // Starts at 1 for the same reason, which keeps the levels in step with the shortened list
        // of lines.
        for (std::size_t i = 1; i < local.center.entries().size(); ++i)
            levels << local.center.entries()[i].level;
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(local.center.status(), c.status);
        EXPECT_EQ(local.toasts.last(), c.toast);
        // None of these errors names a plug-in hidden by a mono track, and without that name the
        // placeholder question is not put.
        EXPECT_EQ(local.driver->stereoPlaceholderQuestions.load(), 0);
    }
}

TEST_F(InsertionCenterInsertionTest, AMonoRefusalAsksOnceAndRetriesWithAStereoPlaceholder) {
    // Names "Chorus", as given by the error, and not "Chorus (s)", the record being inserted.
    const QString monoLine =
        QString::fromUtf8("Aucun instrument chargé : piste en Mono, « Chorus » masqué par FakeDAW.");
    h.driver->answers.confirmStereoPlaceholder = true;
    // A single failure: the first attempt is refused for mono and the retry succeeds.
    failWith({.message = "Mono", .monoTrackPluginName = QStringLiteral("Chorus")});

    h.center.insert(plugin("Chorus (s)"), InsertionSlot::audioFX);
    ASSERT_TRUE(h.finish());

    EXPECT_EQ(h.driver->stereoPlaceholderQuestions.load(), 1);
    // The start line appears twice because the retry runs as an insertion of its own, with the
    // mono warning between the two.
    EXPECT_EQ(h.journal(), QStringList({startLine("Chorus (s)", "Effet"), monoLine, startLine("Chorus (s)", "Effet"),
                                        inserted("Chorus (s)")}));
    EXPECT_EQ(h.center.entries()[1].level, LogLevel::warning);
    ASSERT_EQ(requests().size(), 2);
    EXPECT_FALSE(requests()[0].loadStereoPlaceholder);
    // Only the retry asks for the placeholder, and it keeps the forced slot of the first attempt,
    // so the plug-in still goes where the user asked.
    EXPECT_TRUE(requests()[1].loadStereoPlaceholder);
    EXPECT_EQ(requests()[1].forcedSlot, InsertionSlot::audioFX);
    EXPECT_EQ(h.center.status(), Status::success(inserted("Chorus (s)")));
}

TEST_F(InsertionCenterInsertionTest, ASecondMonoRefusalIsAnOrdinaryFailure) {
    h.driver->answers.confirmStereoPlaceholder = true;
    // Two failures, so the retry with the placeholder is refused as well. The same error now ends
    // the insertion with its own message, where a second question would open the way to an endless
    // loop.
    failWith({.message = "Toujours en Mono.", .monoTrackPluginName = QStringLiteral("Chorus")}, 2);

    h.center.insert(plugin("Chorus"));
    ASSERT_TRUE(h.finish());

    EXPECT_EQ(h.driver->stereoPlaceholderQuestions.load(), 1);
    EXPECT_EQ(requests().size(), 2);
    EXPECT_EQ(h.journal().last(), "Toujours en Mono.");
    EXPECT_EQ(h.center.status(), Status::failure("Toujours en Mono."));
}

TEST_F(InsertionCenterInsertionTest, DecliningThePlaceholderCancelsTheInsertion) {
    const QString cancelled = QString::fromUtf8(
        "Insertion annulée à votre demande : chargez un instrument stéréo sur la piste puis réessayez.");
    // No answer is arranged for the question, so the fake's default stands, and the expected
    // cancellation shows that it declines.
    failWith({.message = "Mono", .monoTrackPluginName = QStringLiteral("")});

    h.center.insert(plugin("Chorus"));
    ASSERT_TRUE(h.finish());

    EXPECT_EQ(h.journal(),
              QStringList({startLine("Chorus", "Effet"),
                           QString::fromUtf8("Aucun instrument chargé : piste en Mono, « Chorus » masqué par FakeDAW."),
                           cancelled}));
    EXPECT_EQ(h.center.entries().back().level, LogLevel::info);
    // Declining is the user's choice, so it ends idle with an info line and a warning toast, like
    // a cancellation inside the DAW, and no second request is made.
    EXPECT_EQ(h.center.status(), Status::idle());
    EXPECT_EQ(h.toasts.last(), (Toast{ToastStyle::warning, cancelled}));
    EXPECT_EQ(requests().size(), 1);
}

TEST_F(InsertionCenterInsertionTest, TheCentreStaysBusyDuringTheMonoQuestion) {
    failWith({.message = "Mono", .monoTrackPluginName = QStringLiteral("Chorus")});
    bool busyDuringQuestion = false;
    // Runs while the question is up, between the refused attempt and the retry. It tries another
    // insertion and clears the journal, two things a user can do at that moment, then accepts so
    // that the retry follows.
    h.driver->answers.onConfirmStereoPlaceholder = [&] {
        h.center.insert(plugin("Other")); // a hot key pressed while the alert is up
        h.center.clearLog();
        busyDuringQuestion = h.center.isBusy();
        return true;
    };

    h.center.insert(plugin("Chorus"));
    ASSERT_TRUE(h.finish());

    EXPECT_TRUE(busyDuringQuestion);
    EXPECT_TRUE(h.toasts.contains(Toast{ToastStyle::warning, QString::fromUtf8("Une insertion est déjà en cours…")}));
    // Both requests are for "Chorus": "Other" was turned away with the busy toast and was not kept
    // for later.
    ASSERT_EQ(requests().size(), 2);
    EXPECT_EQ(requests()[1].pluginName, "Chorus");
    // clearLog() removed the first start line and the mono warning, both written before the
    // question, so only the retry's two lines are left.
    EXPECT_EQ(h.journal(), QStringList({startLine("Chorus", "Effet"), inserted("Chorus")}));
    EXPECT_EQ(h.center.status(), Status::success(inserted("Chorus")));
}

TEST_F(InsertionCenterInsertionTest, ALentSessionRunsItsBodyOnlyWhenTheDAWRunsAndReportsNothingOfItsOwn) {
    h.driver->answers.runningApplication = nullptr;
    bool called = false;
    // Two layers: the outer optional tells whether the callback ran, the inner one whether the
    // body gave a value. std::monostate stands in as the value of a body that returns nothing.
    std::optional<std::optional<std::monostate>> absent;
    h.center.withDAWSession([&](DAWSession&) { called = true; }, [&](std::optional<std::monostate> r) { absent = r; });
    ASSERT_TRUE(absent.has_value()); // at once
    EXPECT_FALSE(absent->has_value());
    EXPECT_FALSE(called);

    h.driver->answers.runningApplication = h.daw;
    std::optional<std::optional<std::monostate>> empty;
    std::optional<std::optional<int>> number;
    // Asked for back to back without waiting: the first loan does not make the centre busy, so the
    // second is not refused.
    h.center.withDAWSession([](DAWSession& session) { session.logEnvironment(); },
                            [&](std::optional<std::monostate> r) { empty = r; });
    h.center.withDAWSession(
        [](DAWSession& session) {
            // Calls the session directly, so the centre adds no start line, status or toast. The
            // value handed back takes the body's return type, here the length of the text.
            return session.insert(InsertionRequest("Probe", "Acme", PluginType::effect, "k")).size();
        },
        [&](std::optional<qsizetype> r) { number = r ? std::optional<int>(int(*r)) : std::nullopt; });
    // Waits for both callbacks, as each one sets its own variable.
    ASSERT_TRUE(h.queue.runUntil([&] { return empty && number; }));

    EXPECT_TRUE(empty->has_value());
    EXPECT_EQ(*number, inserted("Probe").size());
    // Two loans, two sessions: a session is not reused. The earlier call, made with no DAW
    // running, opened none.
    EXPECT_EQ(h.driver->sessionProcessIdentifiers().size(), 2);
    // Unlike an insertion, a loan leaves the DAW where it is and does not bring it to the front.
    EXPECT_EQ(h.daw->activations.load(), 0);
    EXPECT_TRUE(h.center.entries().empty());
    EXPECT_TRUE(h.toasts.isEmpty());
    EXPECT_EQ(h.center.status(), Status::idle());
}

TEST_F(InsertionCenterInsertionTest, ALentSessionsLinesStillReachTheJournal) {
    h.driver->sessions->onLogEnvironment = [](const DAWSession::Log& log) { log(LogLevel::info, "environnement"); };
    bool done = false;
    h.center.withDAWSession([](DAWSession& session) { session.logEnvironment(); },
                            [&](std::optional<std::monostate>) { done = true; });
    ASSERT_TRUE(h.queue.runUntil([&] { return done; }));
    EXPECT_EQ(h.journal(), QStringList({"environnement"})); // in place before the body's value
}

TEST_F(InsertionCenterInsertionTest, ALentSessionThatThrowsEndsWithoutValueAndWritesItsError) {
    // Throws from inside the body, through the session call it makes, so the error has to be
    // caught by the centre and not by the caller.
    h.driver->sessions->onLogEnvironment = [](const DAWSession::Log&) {
        throw FakeDAWInsertionError({.message = "Session perdue."});
    };
    std::optional<std::optional<std::monostate>> result;
    h.center.withDAWSession([](DAWSession& session) { session.logEnvironment(); },
                            [&](std::optional<std::monostate> r) { result = r; });
    ASSERT_TRUE(h.queue.runUntil([&] { return result.has_value(); }));
    // The callback ran but got no value, just as when no DAW is running. What sets the two apart
    // is the error line in the journal.
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(h.journal(), QStringList({"Session perdue."}));
    EXPECT_EQ(levels(), QList<LogLevel>({LogLevel::error}));
}

TEST_F(InsertionCenterInsertionTest, AnEditionBorrowsItsOwnKindOfSessionWithTheRunningDAWsProcess) {
    // A session with a call of its own, which the core's session does not have.
    struct EditionSession : DAWSession {
        qint64 process = 0;
        // Keeps the log function the maker receives, so that own() can write to the centre's
        // journal from within the body.
        DAWSession::Log log;
        void logEnvironment() override {}
        QString insert(const InsertionRequest&) override { return {}; }
        QString clear(StripCleanup) override { return {}; }
        qint64 own() {
            log(LogLevel::info, "ligne de l'édition");
            return process;
        }
    };
    // The centre calls this with the running DAW's process and its own log function. Storing both
    // lets own() show that each arrived.
    const DAWSession::Maker<EditionSession> make = [](qint64 process, DAWSession::Log log) {
        auto session = std::make_unique<EditionSession>();
        session->process = process;
        session->log = std::move(log);
        return session;
    };

    std::optional<std::optional<qint64>> process;
    h.center.withSession<EditionSession>(
        make, [](EditionSession& session) { return session.own(); }, [&](std::optional<qint64> r) { process = r; });
    ASSERT_TRUE(h.queue.runUntil([&] { return process.has_value(); }));
    EXPECT_EQ(*process, h.daw->processIdentifier());
    // A session from a caller's maker has its lines journalled like the driver's own sessions.
    EXPECT_EQ(h.journal(), QStringList({"ligne de l'édition"}));
    EXPECT_TRUE(h.driver->sessionProcessIdentifiers().empty()); // not the driver's own session

    // With no DAW running, the callback comes before withSession() returns, so the result can be
    // read without running the queue.
    h.driver->answers.runningApplication = nullptr;
    std::optional<std::optional<qint64>> absent;
    h.center.withSession<EditionSession>(
        make, [](EditionSession& session) { return session.own(); }, [&](std::optional<qint64> r) { absent = r; });
    ASSERT_TRUE(absent.has_value()); // at once
    EXPECT_FALSE(absent->has_value());
}

TEST_F(InsertionCenterInsertionTest, AnInsertionForCaptureGivesItsOutcomeBackUnreported) {
    // `fails` only has meaning when `runs` is set: without a running DAW there is no session that
    // could throw.
    struct Case {
        const char* name;
        bool runs;
        bool fails;
    };
    const Case cases[] = {{"not running", false, false}, {"inserted", true, false}, {"failed", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness local;
        if (!c.runs)
            local.driver->answers.runningApplication = nullptr;
        if (c.fails)
            local.driver->sessions->onInsert = [](const InsertionRequest&, const DAWSession::Log& log) -> QString {
                // Logs before it throws, so the test can tell the session's own lines, which are
                // journalled, from the error, which is only handed back.
                log(LogLevel::info, "recherche");
                throw FakeDAWInsertionError({.message = "Introuvable."});
            };
        InsertionRequest request("Channel EQ", "Acme", PluginType::effect, "aufx-cheq-Acme");
        // These two flags are set so that the comparison below shows the request reaching the
        // session unchanged, not rebuilt from a plug-in record.
        request.isCapture = true;
        request.replaceFirstEffect = true;

        // An empty inner value means no DAW was running. A failed insertion still gives an
        // outcome, one that carries the error.
        std::optional<std::optional<SessionOutcome>> outcome;
        local.center.insertForCapture(request, [&](std::optional<SessionOutcome> o) { outcome = o; });
        ASSERT_TRUE(local.queue.runUntil([&] { return outcome.has_value(); }));

        // A capture does bring the DAW to the front, unlike a lent session, but only if it is
        // running.
        EXPECT_EQ(local.daw->activations.load(), c.runs ? 1 : 0);
        EXPECT_EQ(outcome->has_value(), c.runs);
        EXPECT_EQ(local.driver->sessions->insertedRequests(),
                  c.runs ? QList<InsertionRequest>{request} : QList<InsertionRequest>{});
        // An ordinary insertion logs the environment once; a capture skips that step.
        EXPECT_EQ(local.driver->sessions->environmentLogs(), 0);
        if (c.runs && !c.fails) {
            EXPECT_TRUE((*outcome)->isSuccess());
            EXPECT_EQ((*outcome)->text(), inserted("Channel EQ"));
        }
        if (c.fails) {
            EXPECT_FALSE((*outcome)->isSuccess());
            EXPECT_EQ((*outcome)->error()->message(), "Introuvable.");
        }
        // Only the session's own line is kept. "Introuvable." is absent because the caller gets it
        // in the outcome, whereas withDAWSession() writes the error to the journal and gives back
        // no value.
        EXPECT_EQ(local.journal(), c.fails ? QStringList{"recherche"} : QStringList{});
        EXPECT_TRUE(local.toasts.isEmpty());
        EXPECT_EQ(local.center.status(), Status::idle());
    }
}

} // namespace
