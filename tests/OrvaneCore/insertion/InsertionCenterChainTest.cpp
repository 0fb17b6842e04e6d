/*
 * Drives whole plug-in chains and strip clean-ups through an insertion centre built on fakes, then
 * checks what a user would see and what reached the DAW. A harness scripts the fake DAW by plug-in
 * name: the driver's answers settle some items before a session opens, and the session's callback
 * returns a success line or throws for the others. Tests fill the scripts first, start the chain,
 * let it finish on a virtual clock, then compare journal, status, toasts, progress, requests and
 * session times. Table-driven tests build a new harness per case, so that journal, clock and
 * counters start from zero.
 */
#include "OrvaneCore/favorites/PluginChain.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "tests/support/core/FakeDAWInsertionError.h"
#include "tests/support/core/HarnessLibrary.h"
#include "tests/support/core/InsertionCenterHarness.h"

#include <QMap>
#include <QMutex>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform;
using namespace std::chrono_literals;
using orvane::testing::FakeDAWInsertionError;
using Harness = orvane::testing::InsertionCenterHarness;
using Toast = Harness::Toast;
using Status = InsertionCenter::Status;
using Progress = InsertionCenter::ChainProgress;

namespace {

// The key override has the same form as the component key that item() writes, so a chain item and
// a scanned plug-in of the same name share one key. Change the prefix in both places or in
// neither.
AudioPlugin plugin(const QString& name, PluginType type = PluginType::effect) {
    return AudioPlugin{.id = name,
                       .name = name,
                       .manufacturer = QStringLiteral("Acme"),
                       .detectedType = type,
                       .typeCode = QStringLiteral("aufx"),
                       .keyOverride = QStringLiteral("key-") + name};
}

// Name and manufacturer matter when the library has no plug-in for the key: the request is then
// built from these two, as the item "Absent" shows in the first test.
PluginChain::Item item(const QString& name) {
    return {.id = QUuid::createUuid(),
            .componentKey = QStringLiteral("key-") + name,
            .name = name,
            .manufacturer = QStringLiteral("Acme")};
}

// Items keep the order of the names, which is the order the journal is checked against. An empty
// list gives a chain with a name and no items, which the centre turns down.
PluginChain chain(const QString& name, const QStringList& items) {
    PluginChain result{.id = QUuid::createUuid(), .name = name};
    for (const QString& itemName : items)
        result.items << item(itemName);
    return result;
}

// Serves both as the text the fake session returns on success and as the journal line the tests
// expect, so the two cannot drift apart.
QString inserted(const QString& name) {
    return QString::fromUtf8("« ") + name + QString::fromUtf8(" » inséré.");
}

// The index counts from 1: itemLine(2, 3, "Absent") gives "──── Insertion 2/3 : Absent…". The name
// is appended after both arg() calls, so a percent sign in it would not be taken for a
// placeholder.
QString itemLine(int index, int total, const QString& name) {
    return QString::fromUtf8("──── Insertion %1/%2 : ").arg(index).arg(total) + name + QString::fromUtf8("…");
}

// Written once per accepted stop request, so tests count its occurrences as well as checking its
// place in the journal.
const QString stopLine = QString::fromUtf8("Arrêt de la chaîne demandé : fin après l'effet en cours.");

// How the fake DAW treats a plug-in, by name; anything else is inserted.
enum class Behaviour { refused, notInChain, specificFailure, failure, cancelled, mono };
using B = Behaviour;

// A centre on fakes with a library to resolve the items, a DAW scripted by plug-in name, and a
// record of the progress and of when each item's session ran.
struct ChainHarness {
    // The callbacks capture this and read the maps when they are called, so a test may fill
    // behaviours and duringInsert after construction, as long as it does so before the step that
    // needs them.
    ChainHarness() {
        // Asked before any session: a refused plug-in leaves no request, no session time and no
        // pause. The other answer, about effect chains, works the same way but leads to a warning
        // in the journal instead of an error.
        h.driver->answers.canInsert = [this](const AudioPlugin& p) { return !behaves(p.name, B::refused); };
        h.driver->answers.acceptsInEffectChain = [this](const AudioPlugin& p) {
            return !behaves(p.name, B::notInChain);
        };
        h.driver->sessions->onLogEnvironment = [](const DAWSession::Log& log) {
            log(LogLevel::info, QStringLiteral("environnement"));
        };
        // Stands for the work of one item's session. It notes the time first, so that items which
        // then fail are counted too, next runs the test's hook, and at the end returns the success
        // line or throws.
        h.driver->sessions->onInsert = [this](const InsertionRequest& request, const DAWSession::Log&) {
            {
                // The list is written on a session's thread and read by times() from the test. The
                // inner block frees the lock before the hook runs, so no main-thread code executes
                // while it is held.
                QMutexLocker lock(&timesMutex);
                insertTimes << h.clock.elapsed();
            }
            if (const auto hook = duringInsert.constFind(request.pluginName); hook != duringInsert.cend())
                h.queue.invoke(*hook); // on the main thread while the item's session runs
            // Looked up after the hook has run. A name absent from the map is the ordinary case
            // and counts as inserted.
            const auto behaviour = behaviours.constFind(request.pluginName);
            if (behaviour == behaviours.cend())
                return inserted(request.pluginName);
            const bool placeholder = request.loadStereoPlaceholder;
            switch (*behaviour) {
            case B::specificFailure:
                throw FakeDAWInsertionError({.message = "Plugin introuvable.", .isPluginSpecific = true});
            case B::failure:
                throw FakeDAWInsertionError({.message = "Piste introuvable."});
            // In a chain this counts as an ordinary failure and stops it with an error, whereas
            // the same flag thrown by a clean-up ends in the idle status.
            case B::cancelled:
                throw FakeDAWInsertionError({.message = "Annulé dans FakeDAW.", .isCancelledByUser = true});
            case B::mono:
                // The first request comes without a placeholder and is refused; the retry carries
                // one and falls through to success. With monoTwice set the retry is refused as
                // well, which covers a refusal that must not lead to a second question.
                if (!placeholder || monoTwice)
                    throw FakeDAWInsertionError({.message = "Mono.", .monoTrackPluginName = request.pluginName});
                break;
            // The two remaining behaviours are settled by the driver's answers set above, so a
            // session that met one of them would simply succeed.
            default:
                break;
            }
            return inserted(request.pluginName);
        };
        // Each change is recorded, including the empty value at the end of a chain, so an extra or
        // a lost notification makes the recorded list differ.
        QObject::connect(&h.center, &InsertionCenter::chainProgressChanged,
                         [this] { progress << h.center.chainProgress(); });
    }

    // A name with no entry matches no behaviour, which makes both driver answers true for it.
    bool behaves(const QString& name, Behaviour behaviour) const {
        const auto found = behaviours.constFind(name);
        return found != behaviours.cend() && *found == behaviour;
    }

    void scan(const QList<AudioPlugin>& plugins) { library.setScannedPlugins(plugins); }

    QList<InsertionRequest> requests() const { return h.driver->sessions->insertedRequests(); }

    // Returns a copy made under the lock, so the caller can compare it freely. Taking the lock
    // changes the mutex, which is why this method is not const.
    QList<Clock::Duration> times() {
        QMutexLocker lock(&timesMutex);
        return insertTimes;
    }

    // Gives the level of the first entry with exactly this text. When none matches it records a
    // test failure itself, so the info level returned then cannot hide a missing line.
    LogLevel levelOf(const QString& message) const {
        for (const InsertionLogEntry& entry : h.center.entries())
            if (entry.message == message)
                return entry.level;
        ADD_FAILURE() << "no line " << message.toStdString();
        return LogLevel::info;
    }

    // The order of these three members matters: stores is built from h, and library refers to an
    // object inside stores. Moving one up would bind it to something not yet constructed.
    Harness h;
    orvane::testing::HarnessLibrary stores{h};
    PluginLibrary& library = stores.library;
    // Set before the chain starts; read on the sessions' threads.
    QMap<QString, Behaviour> behaviours;
    // Code to run on the main thread in the middle of the named item's session, for instance to
    // request a stop or to try another operation while the chain is running.
    QMap<QString, std::function<void()>> duringInsert;
    bool monoTwice = false;

    // An empty optional marks the end of a chain; a chain turned down before it starts adds
    // nothing at all.
    QList<std::optional<Progress>> progress;
    QMutex timesMutex;
    QList<Clock::Duration> insertTimes;
};

// Inheriting the harness lets a test use its members directly. Table-driven tests leave this
// inherited one idle and work on a local harness instead.
class InsertionCenterChainTest : public ::testing::Test, public ChainHarness {};

TEST_F(InsertionCenterChainTest, AChainInsertsItsItemsInOrderAsEffectsWithProgressAndPausesBetweenThem) {
    AudioPlugin synth = plugin("Synth", PluginType::instrument);
    // The request is expected to carry this value and not the plain "Acme", which shows which of
    // the two manufacturer fields is sent.
    synth.sourceManufacturer = QStringLiteral("Acme Audio");
    scan({plugin("EQ"), synth});
    PluginChain voice = chain("Voix", {"EQ", "Absent", "Synth"});
    // Differs from what plugin() and item() write by default, so finding it in the request proves
    // that it came from the chain item itself.
    voice.items[1].manufacturer = QStringLiteral("Ailleurs");

    h.center.insertChain(voice, library);
    // Checked before the chain is driven any further: the running status is set by the call
    // itself, while the first toast comes with the first item.
    EXPECT_EQ(h.center.status(), Status::running(QString::fromUtf8("Chaîne « Voix »…")));
    EXPECT_TRUE(h.toasts.isEmpty()); // no toast at the start
    ASSERT_TRUE(h.finish());

    const QString summary = QString::fromUtf8("Chaîne « Voix » insérée : 3/3 effets.");
    EXPECT_EQ(h.journal(), QStringList({QString::fromUtf8("════ Chaîne « Voix » : 3 effets"), "environnement",
                                        itemLine(1, 3, "EQ"), inserted("EQ"), itemLine(2, 3, "Absent"),
                                        inserted("Absent"), itemLine(3, 3, "Synth"), inserted("Synth"), summary}));
    EXPECT_EQ(levelOf(inserted("EQ")), LogLevel::success);
    EXPECT_EQ(levelOf(summary), LogLevel::success);
    EXPECT_EQ(h.center.status(), Status::success(summary));
    EXPECT_EQ(h.toasts, QList<Toast>({{ToastStyle::running, QString::fromUtf8("« Voix » — Insertion 1/3 : EQ…")},
                                      {ToastStyle::running, QString::fromUtf8("« Voix » — Insertion 2/3 : Absent…")},
                                      {ToastStyle::running, QString::fromUtf8("« Voix » — Insertion 3/3 : Synth…")},
                                      {ToastStyle::success, summary}}));
    // Three values for three items, then the empty one. The pauses add nothing of their own, since
    // the last item's progress stays in place during them.
    EXPECT_EQ(progress, QList<std::optional<Progress>>({Progress{"Voix", 1, 3, "EQ"}, Progress{"Voix", 2, 3, "Absent"},
                                                        Progress{"Voix", 3, 3, "Synth"}, std::nullopt}));

    // One session for the environment, then one per item, 900 ms apart and none after the last.
    EXPECT_EQ(h.driver->sessions->environmentLogs(), 1);
    EXPECT_EQ(h.driver->sessionProcessIdentifiers().size(), 4);
    // Three activations against four sessions: the DAW is brought forward for each item but not
    // for the environment session.
    EXPECT_EQ(h.daw->activations.load(), 3);
    // The sessions take no virtual time, so the starts fall on exact multiples of the pause: 0,
    // then 900, then 1800 ms.
    EXPECT_EQ(times(), QList<Clock::Duration>({0ms, 900ms, 1800ms}));
    // A pause after the third item would have brought the clock to 2700 ms.
    EXPECT_EQ(h.clock.elapsed(), 1800ms);

    ASSERT_EQ(requests().size(), 3);
    EXPECT_EQ(requests()[0], InsertionRequest(plugin("EQ"), PluginType::effect));
    // Missing from the library: sent by its own name and manufacturer, as an Audio Unit.
    EXPECT_EQ(requests()[1], InsertionRequest("Absent", "Ailleurs", PluginType::effect, "key-Absent"));
    EXPECT_EQ(requests()[1].format, PluginFormat::au);
    // An instrument of the library goes in as an effect, under its listed manufacturer.
    EXPECT_EQ(requests()[2].type, PluginType::effect);
    // Only the type is overridden for a chain; the manufacturer still comes from the library
    // entry.
    EXPECT_EQ(requests()[2].manufacturer, "Acme Audio");
}

TEST_F(InsertionCenterChainTest, TheSummaryCountsInsertedAndSkippedItemsAndPausesOnlyAfterASession) {
    struct Case {
        const char* name;
        QMap<QString, Behaviour> behaviours;
        QStringList items;
        // French agreement is part of the check. In "2/4 effets insérés, ignorés : R, N." the noun
        // follows the number inserted and "ignorés" the number skipped, so one of each gives
        // "effet inséré, ignoré".
        QString summary;
        LogLevel level;
        // Kept apart from the toast because the two differ for skipped items: the chain still ends
        // in the success status, while the toast and the journal line are warnings.
        Status::Kind status;
        ToastStyle toast;
        QList<Clock::Duration> times; // of the sessions that ran
    };
    // In the second case R opens no session, so A runs at 0 ms; the pause follows A, N is turned
    // down without a session, and B runs at 900 ms. In the fifth, A runs at 0 ms and X at 900 ms,
    // where the failure ends the chain, so B has no time in the list and the count is 1/3.
    const Case cases[] = {
        {"one item",
         {},
         {"A"},
         QString::fromUtf8("Chaîne « C » insérée : 1/1 effet."),
         LogLevel::success,
         Status::Kind::success,
         ToastStyle::success,
         {0ms}},
        {"refused and not accepted cost no pause",
         {{"R", B::refused}, {"N", B::notInChain}},
         {"R", "A", "N", "B"},
         QString::fromUtf8("Chaîne « C » : 2/4 effets insérés, ignorés : R, N."),
         LogLevel::warning,
         Status::Kind::success,
         ToastStyle::warning,
         {0ms, 900ms}},
        {"a failure of the plug-in alone is skipped after its pause",
         {{"F", B::specificFailure}},
         {"F", "A"},
         QString::fromUtf8("Chaîne « C » : 1/2 effet inséré, ignoré : F."),
         LogLevel::warning,
         Status::Kind::success,
         ToastStyle::warning,
         {0ms, 900ms}},
        {"nothing inserted, all skipped",
         {{"R", B::refused}},
         {"R"},
         QString::fromUtf8("Chaîne « C » : 0/1 effet inséré, ignoré : R."),
         LogLevel::warning,
         Status::Kind::success,
         ToastStyle::warning,
         {}},
        {"any other failure stops the chain",
         {{"X", B::failure}},
         {"A", "X", "B"},
         QString::fromUtf8("Chaîne « C » arrêtée : Piste introuvable. — 1/3 effet inséré."),
         LogLevel::error,
         Status::Kind::failure,
         ToastStyle::error,
         {0ms, 900ms}},
        {"a cancellation in the DAW is such a failure",
         {{"X", B::cancelled}},
         {"X", "A"},
         QString::fromUtf8("Chaîne « C » arrêtée : Annulé dans FakeDAW. — 0/2 effet inséré."),
         LogLevel::error,
         Status::Kind::failure,
         ToastStyle::error,
         {0ms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChainHarness local;
        local.behaviours = c.behaviours;
        QList<AudioPlugin> scanned;
        // Every item is put in the library, so the differences between cases come from the
        // scripted behaviours and not from a missing plug-in.
        for (const QString& name : c.items)
            scanned << plugin(name);
        local.scan(scanned);

        local.h.center.insertChain(chain("C", c.items), local.library);
        ASSERT_TRUE(local.h.finish());

        EXPECT_EQ(local.h.journal().last(), c.summary);
        EXPECT_EQ(local.levelOf(c.summary), c.level);
        // The table holds just the success and failure kinds, so a two-way choice is enough to
        // rebuild the expected status with its text.
        EXPECT_EQ(local.h.center.status(),
                  (Status::Kind::success == c.status ? Status::success(c.summary) : Status::failure(c.summary)));
        EXPECT_EQ(local.h.toasts.last(), (Toast{c.toast, c.summary}));
        EXPECT_EQ(local.times(), c.times);
        // The progress must be gone however the chain ended, including after a failure or when no
        // item was inserted.
        EXPECT_EQ(local.h.center.chainProgress(), std::nullopt);
    }
}

TEST_F(InsertionCenterChainTest, SkippedAndFailedItemsAreExplainedInTheJournal) {
    // The type is chosen for its label: the refusal names it, here as "processeur midi", and the
    // Vocoder line does the same with "instrument".
    AudioPlugin midi = plugin("Arp", PluginType::midiProcessor);
    scan({midi, plugin("Gate"), plugin("Vocoder", PluginType::instrument), plugin("Fuzz")});
    behaviours = {{"Arp", B::refused}, {"Vocoder", B::notInChain}, {"Fuzz", B::specificFailure}};

    h.center.insertChain(chain("Bus", {"Arp", "Gate", "Vocoder", "Fuzz"}), library);
    ASSERT_TRUE(h.finish());

    const QString refused =
        QString::fromUtf8("« Arp » (processeur midi) : ce type de plugin n'est pas pris en charge par FakeDAW.");
    const QString notInChain =
        QString::fromUtf8("« Vocoder » (instrument) ignoré : FakeDAW ne l'accepte pas dans une chaîne d'effets.");
    const QString failed = QString::fromUtf8("« Fuzz » : Plugin introuvable.");
    // Skips the chain's title and the environment line, which come before the first item.
    EXPECT_EQ(h.journal().mid(2), QStringList({itemLine(1, 4, "Arp"), refused, itemLine(2, 4, "Gate"), inserted("Gate"),
                                               itemLine(3, 4, "Vocoder"), notInChain, itemLine(4, 4, "Fuzz"), failed,
                                               QString::fromUtf8("Chaîne « Bus » : 1/4 effet inséré, ignorés : "
                                                                 "Arp, Vocoder, Fuzz.")}));
    EXPECT_EQ(levelOf(refused), LogLevel::error);
    EXPECT_EQ(levelOf(notInChain), LogLevel::warning);
    EXPECT_EQ(levelOf(failed), LogLevel::error);
    // Gate and Fuzz reach a session. Arp and Vocoder are turned down by the driver's answers, so
    // they cause neither a request nor an activation.
    EXPECT_EQ(requests().size(), 2);
    EXPECT_EQ(h.daw->activations.load(), 2);
}

TEST_F(InsertionCenterChainTest, TheLibraryIsReadAgainForEachItem) {
    scan({plugin("A"), plugin("B")});
    // Once the first item is in, B becomes a plug-in the driver refuses.
    duringInsert["A"] = [this] { behaviours["B"] = B::refused; };

    h.center.insertChain(chain("C", {"A", "B"}), library);
    ASSERT_TRUE(h.finish());

    // Had the driver been asked about the whole chain at the start, B would still have been
    // acceptable and there would be two requests. One request shows that B is examined after A's
    // session.
    EXPECT_EQ(requests().size(), 1);
    EXPECT_EQ(h.journal().last(), QString::fromUtf8("Chaîne « C » : 1/2 effet inséré, ignoré : B."));
}

TEST_F(InsertionCenterChainTest, AMonoRefusalAsksOnceAndDecliningStopsTheWholeChain) {
    struct Case {
        const char* name;
        bool agree;
        bool monoTwice;
        QString summary;
        // Sessions that received a request, with the retry of the same item counted apart from its
        // first attempt.
        int requests;
    };
    // With agreement, M is requested twice and A once, which makes 3. Declining ends the chain
    // after M's single request. With a second refusal both requests are M's, and A is not reached.
    const Case cases[] = {
        {"agreed: the item is retried with a placeholder", true, false,
         QString::fromUtf8("Chaîne « C » insérée : 2/2 effets."), 3},
        {"declined", false, false,
         QString::fromUtf8("Chaîne « C » annulée (piste en Mono sans instrument) — 0/2 effet inséré."), 1},
        {"a second Mono refusal is an ordinary failure", true, true,
         QString::fromUtf8("Chaîne « C » arrêtée : Mono. — 0/2 effet inséré."), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChainHarness local;
        local.behaviours = {{"M", B::mono}};
        local.monoTwice = c.monoTwice;
        local.h.driver->answers.confirmStereoPlaceholder = c.agree;
        bool busyDuringQuestion = false;
        // Runs while the question is open, which is the moment to check that the centre still
        // counts as busy and would turn other operations away.
        local.h.driver->answers.onConfirmStereoPlaceholder = [&] {
            busyDuringQuestion = local.h.center.isBusy();
            return c.agree;
        };

        // Nothing is scanned in these cases, so the items are sent by their own names.
        local.h.center.insertChain(chain("C", {"M", "A"}), local.library);
        ASSERT_TRUE(local.h.finish());

        // One question even in the third case, where the DAW refuses the placeholder attempt too:
        // that refusal goes straight to the failure path.
        EXPECT_EQ(local.h.driver->stereoPlaceholderQuestions.load(), 1);
        EXPECT_TRUE(busyDuringQuestion);
        EXPECT_EQ(local.h.journal().last(), c.summary);
        EXPECT_FALSE(local.h.journal().join('\n').contains(QString::fromUtf8("Aucun instrument chargé")));
        const QList<InsertionRequest> made = local.requests();
        ASSERT_EQ(made.size(), c.requests);
        EXPECT_FALSE(made[0].loadStereoPlaceholder);
        if (c.requests > 1) {
            EXPECT_EQ(made[1].pluginName, "M");
            EXPECT_TRUE(made[1].loadStereoPlaceholder);
            // A retry activates the DAW again: two activations for M, plus one for A when the
            // chain gets that far.
            EXPECT_EQ(local.h.daw->activations.load(), 2 + (c.requests > 2 ? 1 : 0));
        }
    }
}

TEST_F(InsertionCenterChainTest, AStopDuringAnItemEndsTheChainAfterItAndItsPause) {
    // The stop arrives while A is being inserted, so A is completed and counted, and B is the
    // first item to be spared.
    duringInsert["A"] = [this] { h.center.stopChain(); };

    h.center.insertChain(chain("C", {"A", "B", "D"}), library);
    ASSERT_TRUE(h.finish());

    EXPECT_TRUE(h.center.chainCancelled());
    // The stop line precedes A's success line because the hook runs before the session returns its
    // text.
    EXPECT_EQ(h.journal().mid(2), QStringList({itemLine(1, 3, "A"), stopLine, inserted("A"),
                                               QString::fromUtf8("Chaîne « C » interrompue — 1/3 effet inséré.")}));
    EXPECT_EQ(levelOf(stopLine), LogLevel::warning);
    EXPECT_EQ(h.center.status(), Status::failure(h.journal().last()));
    EXPECT_EQ(h.clock.elapsed(), 900ms); // the pause after the item still ran
    EXPECT_EQ(requests().size(), 1);

    // The next chain starts afresh.
    duringInsert.clear();
    // The hook was cleared just above; left in place, it would stop this chain during A as well.
    // The cancelled mark of the first chain must be gone as soon as this call returns.
    h.center.insertChain(chain("C", {"A", "B"}), library);
    EXPECT_FALSE(h.center.chainCancelled());
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(h.journal().last(), QString::fromUtf8("Chaîne « C » insérée : 2/2 effets."));
}

TEST_F(InsertionCenterChainTest, TwoStopsDuringThePauseWriteTwoLinesAndStopBeforeTheNextItem) {
    // With a manual clock the pause lasts until the test moves the time, which makes it possible
    // to act in the middle of it.
    h.clock.setManual(true);
    h.center.insertChain(chain("C", {"A", "B"}), library);
    // One sleeper means that A's session is over and the chain is waiting out the pause before B.
    ASSERT_TRUE(h.queue.runUntil([&] { return h.clock.sleepers() == 1; }));
    EXPECT_EQ(h.center.chainProgress(), (Progress{"C", 1, 2, "A"})); // kept during the pause

    h.center.stopChain();
    h.center.stopChain();
    h.queue.runPending();
    EXPECT_EQ(h.clock.sleepers(), 1); // the pause runs its course
    h.clock.advance(900ms);
    ASSERT_TRUE(h.finish());

    // Each request writes its own line, even though the second one changes nothing in the outcome.
    EXPECT_EQ(h.journal().count(stopLine), 2);
    EXPECT_EQ(h.journal().last(), QString::fromUtf8("Chaîne « C » interrompue — 1/2 effet inséré."));
    EXPECT_EQ(requests().size(), 1);
}

TEST_F(InsertionCenterChainTest, AStopOutsideAnItemHasNoEffect) {
    h.center.stopChain(); // no chain
    // During the environment log, before the first item.
    h.driver->sessions->onLogEnvironment = [this](const DAWSession::Log&) {
        // A chain exists at this point but has no current item, so the request is dropped without
        // a line and both items are still inserted.
        h.queue.invoke([this] { h.center.stopChain(); });
    };
    // During the last item: too late to spare anything.
    duringInsert["B"] = [this] { h.center.stopChain(); };

    h.center.insertChain(chain("C", {"A", "B"}), library);
    ASSERT_TRUE(h.finish());

    // Of the four stop requests in this test, the one made during B is the only one to write a
    // line. B is already under way and nothing follows it, so the chain still ends as a full
    // success.
    EXPECT_EQ(h.journal().count(stopLine), 1);
    EXPECT_EQ(h.journal().last(), QString::fromUtf8("Chaîne « C » insérée : 2/2 effets."));
    EXPECT_EQ(h.center.status(), Status::success(h.journal().last()));
    h.center.stopChain(); // after the chain
    EXPECT_EQ(h.journal().count(stopLine), 1);
}

TEST_F(InsertionCenterChainTest, ARefusedChainOrCleanUpLeavesOnlyWhatTheChecksReport) {
    const QString running = QString::fromUtf8("Chaîne « Voix »…");
    const QString notRunning = QString::fromUtf8("FakeDAW n'est pas lancé.");
    struct Case {
        const char* name;
        // Receives the local harness of the case, so each refusal is provoked on a centre that has
        // done nothing before.
        std::function<void(ChainHarness&)> act;
        QStringList journal;
        Status status;
        QList<Toast> toasts;
    };
    // The start line is written before the check for a running DAW, so those cases leave a title
    // and the error. The busy and empty cases are turned away earlier and leave just a toast, with
    // the status as it was.
    const Case cases[] = {
        {"a chain while busy",
         [&](ChainHarness& t) {
             t.h.center.setStatus(Status::running(running));
             t.h.center.insertChain(chain("Voix", {"A"}), t.library);
         },
         {},
         Status::running(running),
         {{ToastStyle::warning, QString::fromUtf8("Une insertion est déjà en cours…")}}},
        {"a clean-up while busy",
         [&](ChainHarness& t) {
             t.h.center.setStatus(Status::running(running));
             t.h.center.cleanStrip(StripCleanup::all);
         },
         {},
         Status::running(running),
         {{ToastStyle::warning, QString::fromUtf8("Une action est déjà en cours…")}}},
        {"an empty chain",
         [](ChainHarness& t) { t.h.center.insertChain(chain("Vide", {}), t.library); },
         {},
         Status::idle(),
         {{ToastStyle::warning, QString::fromUtf8("La chaîne « Vide » est vide.")}}},
        {"a chain while the DAW is not running",
         [](ChainHarness& t) {
             t.h.driver->answers.runningApplication = nullptr;
             t.h.center.insertChain(chain("Voix", {"A"}), t.library);
         },
         {QString::fromUtf8("════ Chaîne « Voix » : 1 effet"), notRunning},
         Status::failure(notRunning),
         {{ToastStyle::error, notRunning}}},
        {"a clean-up while the DAW is not running",
         [](ChainHarness& t) {
             t.h.driver->answers.runningApplication = nullptr;
             t.h.center.cleanStrip(StripCleanup::instrument);
         },
         {QString::fromUtf8("──── Retirer l'instrument"), notRunning},
         Status::failure(notRunning),
         {{ToastStyle::error, notRunning}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChainHarness local;
        c.act(local);
        // Nothing was started, so there is no end to wait for; this runs whatever might have been
        // queued, so that a late effect would show in the checks below.
        local.h.queue.runPending();

        EXPECT_EQ(local.h.journal(), c.journal);
        EXPECT_EQ(local.h.center.status(), c.status);
        EXPECT_EQ(local.h.toasts, c.toasts);
        EXPECT_TRUE(local.h.driver->sessionProcessIdentifiers().isEmpty());
        EXPECT_TRUE(local.progress.isEmpty());
    }
}

TEST_F(InsertionCenterChainTest, ARunningChainKeepsEverythingElseOut) {
    std::optional<Status> during;
    // The hook refers to local variables, which works because it runs before finish() returns.
    duringInsert["A"] = [&] {
        h.center.insert(plugin("Other"));
        h.center.insertChain(chain("Bus", {"B"}), library);
        h.center.cleanStrip(StripCleanup::audioFX);
        // Unlike the three calls above it, clearing the journal is allowed during a chain. It
        // takes away the title, the environment line and A's start line, so the final journal
        // begins with A's success.
        h.center.clearLog();
        during = h.center.status();
    };

    h.center.insertChain(chain("Voix", {"A"}), library);
    ASSERT_TRUE(h.finish());

    EXPECT_EQ(during, Status::running(QString::fromUtf8("Chaîne « Voix »…")));
    // The toast at index 0 announces the item. The three that follow are the refusals, in the
    // order of the calls; the clean-up has its own wording.
    EXPECT_EQ(h.toasts.mid(1, 3),
              QList<Toast>({{ToastStyle::warning, QString::fromUtf8("Une insertion est déjà en cours…")},
                            {ToastStyle::warning, QString::fromUtf8("Une insertion est déjà en cours…")},
                            {ToastStyle::warning, QString::fromUtf8("Une action est déjà en cours…")}}));
    EXPECT_EQ(requests().size(), 1);
    EXPECT_TRUE(h.driver->sessions->clears().isEmpty());
    EXPECT_EQ(h.journal(), QStringList({inserted("A"), QString::fromUtf8("Chaîne « Voix » insérée : 1/1 effet.")}));
}

TEST_F(InsertionCenterChainTest, ACleanUpRunsOneSessionAndReportsItsOutcome) {
    const QString tipWord = QString::fromUtf8("Astuce");
    struct Case {
        const char* name;
        // Returns the closing message of the clean-up or throws, like the real work of a session,
        // and may log lines on the way.
        std::function<QString(StripCleanup, const DAWSession::Log&)> onClear;
        QStringList lines; // after the start line and the environment
        QList<LogLevel> levels;
        Status status;
        Toast toast;
    };
    // A returned text becomes the last journal line, the status and the toast alike. A
    // cancellation is no error: it is logged as info and leaves the centre idle. In the failure,
    // the menu's items go on an info line of their own, joined by " · ", ahead of the error.
    const Case cases[] = {
        {"cleared",
         [](StripCleanup, const DAWSession::Log& log) {
             log(LogLevel::info, QStringLiteral("3 effets retirés"));
             return QStringLiteral("Piste vidée.");
         },
         {"3 effets retirés", "Piste vidée."},
         {LogLevel::info, LogLevel::success},
         Status::success("Piste vidée."),
         {ToastStyle::success, "Piste vidée."}},
        {"cancelled by the user",
         [](StripCleanup, const DAWSession::Log&) -> QString {
             throw FakeDAWInsertionError({.message = QString::fromUtf8("Annulé."), .isCancelledByUser = true});
         },
         {QString::fromUtf8("Annulé.")},
         {LogLevel::info},
         Status::idle(),
         {ToastStyle::warning, QString::fromUtf8("Annulé.")}},
        {"failed, with the menu's items and no tip or Mono question",
         [](StripCleanup, const DAWSession::Log&) -> QString {
             throw FakeDAWInsertionError({.message = "Tranche introuvable.",
                                          .menuItems = {"Audio FX", "Bypass"},
                                          .monoTrackPluginName = QStringLiteral("X"),
                                          .suggestsInterfaceAnalysis = true});
         },
         {QString::fromUtf8("Éléments du menu : Audio FX · Bypass"), "Tranche introuvable."},
         {LogLevel::info, LogLevel::error},
         Status::failure("Tranche introuvable."),
         {ToastStyle::error, "Tranche introuvable."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChainHarness local;
        local.h.driver->sessions->onClear = c.onClear;

        local.h.center.cleanStrip(StripCleanup::all);
        const QString text = QString::fromUtf8("Tout vider sur la piste…");
        EXPECT_EQ(local.h.center.status(), Status::running(text));
        ASSERT_TRUE(local.h.finish());

        EXPECT_EQ(local.h.journal(),
                  QStringList({QString::fromUtf8("──── Tout vider sur la piste"), "environnement"}) + c.lines);
        QList<LogLevel> levels;
        // Starts at 2 to leave out the start line and the environment line, as the lines listed in
        // each case do.
        for (std::size_t i = 2; i < local.h.center.entries().size(); ++i)
            levels << local.h.center.entries()[i].level;
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(local.h.center.status(), c.status);
        EXPECT_EQ(local.h.toasts, QList<Toast>({{ToastStyle::running, text}, c.toast}));
        EXPECT_EQ(local.h.driver->sessions->clears(), QList<StripCleanup>({StripCleanup::all}));
        // The environment is logged in the same session as the clearing, so there is one session
        // where a chain of one item would need two.
        EXPECT_EQ(local.h.driver->sessionProcessIdentifiers().size(), 1);
        EXPECT_EQ(local.h.daw->activations.load(), 1);
        EXPECT_EQ(local.h.driver->stereoPlaceholderQuestions.load(), 0);
        // Progress belongs to chains: a clean-up must not announce any, not even an empty value.
        EXPECT_TRUE(local.progress.isEmpty());
    }
}

} // namespace
