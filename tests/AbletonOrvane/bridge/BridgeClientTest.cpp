/*
 * Checks the client that exchanges one JSON line for another with the script inside Live, over
 * real local sockets to a scripted peer. Plain sends cover reading, tokens, time-outs, refusals
 * and oversized replies; waiting sends add retries while Live is starting. Socket time-outs run in
 * real time, whereas the pauses between retries and the age of the client run on the virtual
 * clock, so a minute of waiting costs no real minute. Journal lines are posted to the manual queue
 * and appear once a test runs it.
 */
#include "AbletonOrvane/bridge/BridgeClient.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/live/ScriptedBridgePeer.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::live;
using namespace std::chrono_literals;
using Answer = orvane::live::testing::ScriptedBridgePeer::Answer;

namespace {

// Holds the peer, the clock and the queue that clients point to, together with what the client's
// callbacks record: journal lines and the number of running-Live probes.
class BridgeClientTest : public ::testing::Test {
protected:
    // The client's start date is the clock's current date, so it begins inside the minute during
    // which refusals are retried. Without a token source, requests carry no token.
    BridgeClient client(BridgeClient::TokenSource token = {}) {
        BridgeClient::Environment environment;
        environment.port = peer.port();
        environment.clock = &clock;
        environment.queue = &queue;
        environment.journal = [this](LogLevel level, const QString& text) {
            journal.push_back(QString("%1 %2").arg(level.rawValue(), text));
        };
        environment.liveIsRunning = [this] {
            ++probes;
            // Runs before `liveRunning` is returned, so a test can advance the clock or open the
            // peer's port exactly between a refusal and the next attempt.
            if (onProbe)
                onProbe();
            return liveRunning;
        };
        environment.token = std::move(token);
        environment.startDate = clock.date();
        return BridgeClient(environment);
    }

    // The failure's description, or the reply as compact JSON.
    static QString outcome(const std::function<QJsonObject()>& call) {
        // Only BridgeFailure is turned into text; any other exception escapes and fails the test.
        try {
            return QString::fromUtf8(QJsonDocument(call()).toJson(QJsonDocument::Compact));
        } catch (const BridgeFailure& failure) {
            return failure.description();
        }
    }

    orvane::live::testing::ScriptedBridgePeer peer;
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    std::vector<QString> journal;
    bool liveRunning = true;
    int probes = 0;
    std::function<void()> onProbe;
};

TEST_F(BridgeClientTest, ReadsTheFirstLineOfWhatThePeerWrites) {
    // Longer than the 200 characters that an error message quotes, so the case that uses it shows
    // the cut.
    const QByteArray longLine(300, 'z');
    // Newlines before the first text are skipped, anything after the first complete line is
    // ignored, and a closed connection ends the line as a newline would. The remainder must be a
    // JSON object: an array is valid JSON but is refused. Invalid bytes are shown as the
    // replacement character.
    const struct {
        const char* name;
        Answer answer;
        QString expected;
    } cases[] = {
        {"object", Answer::reply({{"ok", true}}), R"({"ok":true})"},
        {"pieces",
         Answer::inPieces(R"({"ok": true, "n": 12})"
                          "\n",
                          3, 20ms),
         R"({"n":12,"ok":true})"},
        {"leading newlines", Answer::raw("\n\n{\"a\":1}\n"), R"({"a":1})"},
        {"after the newline", Answer::raw("{\"a\":1}\n{\"b\":2}\nnot json"), R"({"a":1})"},
        {"close without newline", Answer::raw("{\"a\":1}"), R"({"a":1})"},
        {"only a newline", Answer::raw("\n"), "réponse illisible : (vide)"},
        {"close without data", Answer::closing(), "réponse illisible : (vide)"},
        {"array", Answer::raw("[1,2]\n"), "réponse illisible : [1,2]"},
        {"not JSON", Answer::raw(longLine + "\n"), "réponse illisible : " + QString(200, 'z')},
        {"invalid UTF-8", Answer::raw("caf\xc3\n"), QString::fromUtf8("réponse illisible : caf\xef\xbf\xbd")},
    };
    for (const auto& c : cases) {
        peer.script("ping", c.answer);
        EXPECT_EQ(outcome([&] { return client().send({{"cmd", "ping"}}, 5); }), c.expected) << c.name;
    }
}

TEST_F(BridgeClientTest, WritesOneCompactLineAndAddsTheTokenReadForEachRequest) {
    std::optional<QString> token = QString(32, 'a');
    const auto sender = client([&] { return token; });
    peer.script("load_au", Answer::reply({{"ok", true}}));
    sender.send({{"cmd", "load_au"}, {"name", "Verb"}}, 5);
    // The same client is used again, so this shows that the token source is asked for each request
    // and that an absent token leaves the key out.
    token.reset();
    sender.send({{"cmd", "load_au"}, {"name", "Verb"}}, 5);

    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    // QJsonObject keeps its keys sorted, which fixes the order as cmd, name, token and allows a
    // comparison of the raw bytes.
    EXPECT_EQ(requests[0].raw, R"({"cmd":"load_au","name":"Verb","token":")" + QByteArray(32, 'a') + "\"}");
    EXPECT_EQ(requests[1].raw, R"({"cmd":"load_au","name":"Verb"})");
}

TEST_F(BridgeClientTest, ASilentPeerTimesOutNamingTheRequestedSeconds) {
    peer.script("ping", Answer::silence());
    // Measured with the real clock because the time-out is a wait on a socket, which the virtual
    // clock does not govern.
    const auto start = std::chrono::steady_clock::now();
    // The message gives whole seconds, so a time-out of 0.4 s reads "0 s" and one of 1.2 s reads
    // "1 s". The wait itself keeps the fraction, as the 400 ms lower bound shows.
    EXPECT_EQ(outcome([&] { return client().send({{"cmd", "ping"}}, 0.4); }), "pas de réponse en 0 s");
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_GE(spent, 400ms);
    EXPECT_LT(spent, 3s);

    // A reply slower than the time-out is not waited for either.
    peer.script("ping", Answer::reply({{"ok", true}}).after(1500ms));
    EXPECT_EQ(outcome([&] { return client().send({{"cmd", "ping"}}, 1.2); }), "pas de réponse en 1 s");
}

TEST_F(BridgeClientTest, NothingListeningIsARefusalNamingThePortInUse) {
    const auto sender = client();
    EXPECT_TRUE(sender.isListening(0.5));
    // The client was built earlier and has just found the port open, so the refusal must come from
    // a new connection and not from a remembered state.
    peer.setRefusing(true);
    try {
        sender.send({{"cmd", "ping"}}, 2);
        FAIL() << "no failure";
    } catch (const BridgeFailure& failure) {
        EXPECT_EQ(failure.kind(), BridgeFailure::Kind::connectionRefused);
        EXPECT_EQ(failure.description(), QString("rien n'écoute sur 127.0.0.1:%1").arg(peer.port()));
    }
    EXPECT_FALSE(sender.isListening(0.5));
}

// Writing to a socket closed at the other end can raise SIGPIPE, which by default kills the
// process. The client must report an ordinary failure instead.
TEST_F(BridgeClientTest, APeerThatClosesBeforeReadingFailsTheWriteWithoutSignal) {
    peer.setClosingOnAccept(true);
    // Large enough that the write outlives the peer's close.
    const QJsonObject request{{"cmd", "load_path"}, {"path", QString(8 * 1024 * 1024, 'p')}};
    const QString description = outcome([&] { return client().send(request, 10); });
    // Only the prefix is compared, since the system's own error text follows it.
    EXPECT_TRUE(description.startsWith("write() : ")) << description.toStdString();
}

TEST_F(BridgeClientTest, AnEndlessReplyFailsPromptlyOnceItPassesTheCap) {
    // The peer would go on far past the cap.
    peer.script("plugin_list", Answer::flood(qint64(1024) * 1024 * 1024));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(outcome([&] {
                  // The generous time-out makes sure that the size limit, and not the clock, ends
                  // the request.
                  return client().send({{"cmd", "plugin_list"}}, 120);
              }),
              "réponse illisible : réponse trop longue (plus de 64 Mio sans fin de ligne)");
    // At the cap, well before the request's time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    // The client stopped reading and closed soon after the cap (socket buffers hold a few MiB).
    ASSERT_TRUE(peer.waitForRequests(1));
    // Waits until the peer is done with the connection, so that the byte count read below is
    // final.
    ASSERT_TRUE(peer.waitForFinishedConnections(1));
    EXPECT_EQ(peer.finishedConnections(), 1);
    // The limit is 64 MiB; the other 16 leave room for what the peer had already pushed into the
    // socket buffers when the client closed.
    EXPECT_LT(peer.floodWritten(), qint64(80) * 1024 * 1024);
}

TEST_F(BridgeClientTest, JsonTextIsIndentedWithSortedKeys) {
    EXPECT_EQ(BridgeClient::jsonText({{"ok", true}, {"live_version", "12.1"}}),
              "{\n    \"live_version\": \"12.1\",\n    \"ok\": true\n}\n");
}

// Retries depend on two conditions: the client is less than a minute old and Live is running. When
// they no longer hold, the refusal is thrown to the caller.
TEST_F(BridgeClientTest, WaitingForAStartingLiveRetriesRefusalsEverySecondForTheFirstMinute) {
    peer.setRefusing(true);
    liveRunning = true;
    BridgeClient::Environment environment;
    environment.port = peer.port();
    environment.clock = &clock;
    environment.queue = &queue;
    environment.journal = [](LogLevel, const QString&) {};
    environment.liveIsRunning = [this] {
        ++probes;
        return liveRunning;
    };
    // Puts the client's start 30 s in the past, leaving half of the minute for retries.
    environment.startDate = clock.date().addSecs(-30);
    const BridgeClient sender(environment);

    EXPECT_THROW(sender.sendWaitingForScript({{"cmd", "plugin_list"}}, "lecture", 90), BridgeFailure);
    // Attempts at 30 s, 31 s, … 60 s after the start; the last one is not retried.
    EXPECT_EQ(clock.elapsed(), 30s);
    // There are 31 attempts, at 30 s to 60 s inclusive, but 30 probes: Live's state is asked after
    // a refusal that may still be retried, and the one at 60 s no longer is.
    EXPECT_EQ(probes, 30);

    liveRunning = false;
    probes = 0;
    const auto before = clock.elapsed();
    EXPECT_THROW(sender.sendWaitingForScript({{"cmd", "plugin_list"}}, "lecture", 90), BridgeFailure);
    EXPECT_EQ(clock.elapsed(), before);
}

TEST_F(BridgeClientTest, WaitingJournalsHowLongTheScriptTookFromOneSecond) {
    // The time counted runs from the first attempt to the reply and includes 1 s of pause per
    // refusal. One refusal gives 0.4 + 1 = 1.4 s, shown as 1; two give 2 × (0.25 + 1) = 2.5 s,
    // shown as 3. A reply after 0.3 s leaves no line, while one after exactly 1 s does.
    const struct {
        int refusals;
        platform::Clock::Duration perRefusal;
        platform::Clock::Duration inReply;
        std::vector<QString> expected;
    } cases[] = {
        {1,
         400ms,
         0ms,
         {"info Remote Script OrvaneBridge prêt après 1 s d'attente (Live en cours de démarrage) : lecture de la "
          "liste des plugins."}},
        {2,
         250ms,
         0ms,
         {"info Remote Script OrvaneBridge prêt après 3 s d'attente (Live en cours de démarrage) : lecture de la "
          "liste des plugins."}},
        {0, 0ms, 300ms, {}},
        {0,
         0ms,
         1000ms,
         {"info Remote Script OrvaneBridge prêt après 1 s d'attente (Live en cours de démarrage) : lecture de la "
          "liste des plugins."}},
    };
    for (const auto& c : cases) {
        journal.clear();
        probes = 0;
        peer.setRefusing(c.refusals > 0);
        // Takes the place of the previous case's hook. The peer starts listening during the last
        // planned probe, so the attempt after it succeeds; with no refusals the hook is not
        // reached.
        onProbe = [&] {
            clock.advance(c.perRefusal);
            if (probes == c.refusals)
                peer.setRefusing(false);
        };
        peer.script("plugin_list", Answer::reply({{"ok", true}}).then([&] { clock.advance(c.inReply); }));
        // A new client for each case, because the clock has moved on and the retry minute is
        // counted from the client's start date.
        const auto sender = client();
        EXPECT_EQ(sender.sendWaitingForScript({{"cmd", "plugin_list"}}, "lecture de la liste des plugins", 90),
                  QJsonObject({{"ok", true}}));
        // The line reaches the journal through the main queue.
        EXPECT_TRUE(journal.empty());
        queue.runPending();
        EXPECT_EQ(journal, c.expected) << c.refusals;
    }
}

// Only a refused connection means that the script may not be up yet. Here the peer accepted and
// then closed, so the failure is passed on at once, without a probe or a pause.
TEST_F(BridgeClientTest, WaitingDoesNotRetryOtherFailures) {
    peer.script("plugin_list", Answer::closing());
    EXPECT_EQ(outcome([&] {
                  return client().sendWaitingForScript({{"cmd", "plugin_list"}}, "lecture", 90);
              }),
              "réponse illisible : (vide)");
    EXPECT_EQ(probes, 0);
    EXPECT_EQ(clock.elapsed(), 0s);
}

} // namespace
