/*
 * Checks the hot key manager against a fake system backend. Registering claims a key combination
 * under a new id and stores an action; a simulated press goes through the installed handler, which
 * looks up the action by id and runs it. The tests watch the returned ids and statuses, the
 * backend's record of calls, the actions that ran and the warnings logged through Qt. A refused
 * claim, a failed handler install and a press for a key already released each have their own
 * outcome.
 */
#include "OrvaneCore/favorites/HotKeyManager.h"
#include "platform/fakes/FakeHotKeys.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvane;
using platform::FakeHotKeys;
using platform::HotKeys;

namespace {

// The warning lines written while it lives.
class WarningLines {
public:
    // Replaces the process-wide Qt handler; the destructor puts the former one back and empties
    // the list, so that one test's warnings don't reach the next.
    WarningLines() { previous_ = qInstallMessageHandler(&record); }
    ~WarningLines() {
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    // Qt takes a plain function pointer without a context argument, so the recorder is static and
    // the lines must be reachable without an object.
    static QStringList& lines() {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg)
            lines().append(message);
    }
    QtMessageHandler previous_;
};

class HotKeyManagerTest : public ::testing::Test {
protected:
    // The backend comes first because the manager is built on it and must be destroyed before it.
    FakeHotKeys backend;
    HotKeyManager manager{backend};
    WarningLines warnings;
    QStringList ran;

    HotKeyManager::Action action(const QString& name) {
        // The name is captured by value, since the action runs after the argument is gone.
        return [this, name] { ran.append(name); };
    }
};

TEST_F(HotKeyManagerTest, InstallsTheHandlerOnceAndRetriesAFailedInstallAtTheNextRegistration) {
    backend.failInstalls = true;
    // A failed install does not fail the registration: the id is still given and the key claimed.
    const std::optional<quint32> first = manager.registerHotKey(49, HotKeys::optionKey, action("panel"));
    ASSERT_EQ(first, 1u);
    EXPECT_EQ(backend.installs(), 1);
    // Registered, but its presses reach no handler yet.
    EXPECT_EQ(backend.press(1), HotKeys::eventNotHandledErr);
    EXPECT_TRUE(ran.isEmpty());

    backend.failInstalls = false;
    manager.registerHotKey(49, HotKeys::optionKey | HotKeys::shiftKey, action("wheel"));
    manager.registerHotKey(0x57, HotKeys::controlKey, action("5"));
    // One failed try and one success; the third registration finds the handler in place. The first
    // key then works without being registered again, as its press below shows.
    EXPECT_EQ(backend.installs(), 2);
    EXPECT_EQ(backend.claims(), (QList<FakeHotKeys::ClaimCall>{{49, 2048, 1}, {49, 2560, 2}, {0x57, 4096, 3}}));

    EXPECT_EQ(backend.press(1), HotKeys::noErr);
    EXPECT_EQ(backend.press(3), HotKeys::noErr);
    EXPECT_EQ(ran, (QStringList{"panel", "5"}));
}

TEST_F(HotKeyManagerTest, ARefusedAttemptUsesUpItsIdAndLogsItsStatusOnce) {
    backend.refusals.insert({49, HotKeys::optionKey}, HotKeys::eventHotKeyExistsErr);
    // The refused attempt takes id 1, so the next registration gets 2.
    EXPECT_EQ(manager.registerHotKey(49, HotKeys::optionKey, action("refused")), std::nullopt);
    EXPECT_EQ(manager.registerHotKey(49, HotKeys::controlKey, action("taken")), 2u);
    EXPECT_EQ(WarningLines::lines(),
              QStringList{QString::fromUtf8("HotKeyManager: échec de l'enregistrement : la combinaison est déjà prise "
                                            "par une autre application (status -9878).")});
    EXPECT_EQ(backend.heldIDs(), QList<quint32>{2});

    // Success without a reference is a refusal too.
    backend.claimsWithoutReference = true;
    EXPECT_EQ(manager.registerHotKey(0x52, HotKeys::controlKey, action("none")), std::nullopt);
    EXPECT_EQ(WarningLines::lines().last(), QString::fromUtf8("HotKeyManager: échec de l'enregistrement : le système "
                                                              "n'a rendu aucune référence pour la combinaison "
                                                              "(status 0)."));
    // The handler is in place but id 3 has no action, so the press counts as handled and runs
    // nothing.
    EXPECT_EQ(backend.press(3), HotKeys::noErr);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(HotKeyManagerTest, EachRefusalSaysWhatHappenedInWords) {
    const struct {
        qint32 status;
        const char* words;
    } cases[] = {
        {HotKeys::eventHotKeyInvalidErr, "la combinaison n'a pas pu être prise (touche absente du clavier ou refus du "
                                         "système)"},
        {-50, "erreur inattendue du système"},
    };
    // Refusals are keyed by combination, so each case uses a fresh key code.
    quint32 keyCode = 0x52;
    for (const auto& c : cases) {
        backend.refusals.insert({keyCode, HotKeys::controlKey}, c.status);
        EXPECT_EQ(manager.registerHotKey(keyCode++, HotKeys::controlKey, action("refused")), std::nullopt);
        EXPECT_EQ(WarningLines::lines().last(),
                  QString::fromUtf8("HotKeyManager: échec de l'enregistrement : %1 (status %2).")
                      .arg(QString::fromUtf8(c.words), QString::number(c.status)));
    }
}

TEST_F(HotKeyManagerTest, UnregisteringReleasesOnlyAStoredReferenceAndDropsTheAction) {
    const quint32 id = *manager.registerHotKey(0x53, HotKeys::controlKey, action("1"));
    manager.unregister(id);
    // Neither a second release of the same id nor an unknown id may reach the backend, hence a
    // single release.
    manager.unregister(id);
    manager.unregister(77);
    EXPECT_EQ(backend.releases().size(), 1);
    EXPECT_TRUE(backend.heldIDs().isEmpty());

    // A press that was on its way when the key went: nothing runs, and the press is handled.
    EXPECT_EQ(backend.press(id), HotKeys::noErr);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(HotKeyManagerTest, AnEventWithoutReadableIdGivesItsStatusAndNoEventGivesNotHandled) {
    manager.registerHotKey(0x53, HotKeys::controlKey, action("1"));
    // A status from reading the id is passed back unchanged, and no action is run.
    EXPECT_EQ(backend.pressUnreadable(-9870), -9870);
    EXPECT_EQ(backend.pressWithoutEvent(), HotKeys::eventNotHandledErr);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(HotKeyManagerTest, AnActionMayUnregisterItsOwnKey) {
    std::optional<quint32> id;
    // The id is captured by reference because it is known only once registration returns. The
    // action removes its own entry while running, which must not disturb the call in progress, and
    // the second press finds nothing to run.
    id = manager.registerHotKey(0x53, HotKeys::controlKey, [&] {
        ran.append("once");
        manager.unregister(*id);
    });
    backend.press(*id);
    backend.press(*id);
    EXPECT_EQ(ran, QStringList{"once"});
}

} // namespace
