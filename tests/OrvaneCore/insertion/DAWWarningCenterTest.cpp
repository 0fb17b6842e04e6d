/*
 * Tests the holder of the current warning. update() and setCurrent() signal only when the warning
 * really changes, warningForInsertion() lets a recheck revise it before handing it out, and
 * showAlert() presents it with a way to the installation guide. The recheck has no return value:
 * it reports by calling update() on the same center.
 */
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform;

namespace {

const DAWWarning bridgeMissing{"Pont absent", "Le pont ne répond pas", "Insertion impossible : pont absent.",
                               "Le pont ne répond pas", "Installez le pont puis relancez Live."};

class DAWWarningCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&center, &DAWWarningCenter::currentChanged, [this] { ++notifications; });
    }

    VirtualClock clock;
    ManualMainQueue queue{clock};
    ScriptedPrompter prompter;
    int guidesOpened = 0;
    // Declared after the queue and the prompter it is given; the callback only counts how often
    // the guide is opened.
    DAWWarningCenter center{queue, prompter, [this] { ++guidesOpened; }};
    int notifications = 0;
};

TEST_F(DAWWarningCenterTest, AnEqualWarningChangesNothingAndAnyDifferentTextReplacesIt) {
    center.update(std::nullopt);
    EXPECT_EQ(notifications, 0);

    center.update(bridgeMissing);
    center.update(bridgeMissing);
    center.setCurrent(bridgeMissing);
    EXPECT_EQ(notifications, 1);

    // Member pointers let one loop alter each text in turn. Every round starts from the current
    // warning, so it differs from it in a single field, and the count climbs from 1 to 6.
    QString DAWWarning::*const fields[] = {&DAWWarning::menuTitle, &DAWWarning::bannerText,
                                           &DAWWarning::insertionMessage, &DAWWarning::alertTitle,
                                           &DAWWarning::alertText};
    int expected = 1;
    for (auto field : fields) {
        DAWWarning changed = *center.current();
        changed.*field += " !";
        center.update(changed);
        EXPECT_EQ(center.current(), changed);
        EXPECT_EQ(notifications, ++expected);
    }

    center.update(std::nullopt);
    EXPECT_FALSE(center.current());
    EXPECT_EQ(notifications, expected + 1);
}

TEST_F(DAWWarningCenterTest, TheRecheckRunsOnlyWhileAWarningStandsAndMayClearIt) {
    int rechecks = 0;
    std::optional<DAWWarning> verdict = std::nullopt;
    // Runs inside warningForInsertion(), so the value returned there is already the one this
    // update() leaves behind.
    center.setRecheck([&] {
        ++rechecks;
        center.update(verdict);
    });

    // No warning stands yet, so the recheck is not called.
    EXPECT_FALSE(center.warningForInsertion());
    EXPECT_EQ(rechecks, 0);

    center.update(bridgeMissing);
    verdict = bridgeMissing;
    EXPECT_EQ(center.warningForInsertion(), bridgeMissing);
    verdict = std::nullopt;
    EXPECT_FALSE(center.warningForInsertion());
    EXPECT_EQ(rechecks, 2);
    EXPECT_FALSE(center.current());

    // An empty function removes the recheck, and the stored warning is returned as it is.
    center.setRecheck({});
    center.update(bridgeMissing);
    EXPECT_EQ(center.warningForInsertion(), bridgeMissing);
}

TEST_F(DAWWarningCenterTest, TheAlertExplainsTheWarningAndItsSecondButtonOpensTheInstallationGuide) {
    center.showAlert();
    EXPECT_TRUE(prompter.alerts.empty());

    center.update(bridgeMissing);
    struct Case {
        int button;
        int guidesOpened;
    };
    // Buttons count from 0, so 1 is the guide button. Both 0 and -1 leave the guide closed.
    const Case cases[] = {{0, 0}, {-1, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        prompter.alerts.clear();
        guidesOpened = 0;
        prompter.answerButton(c.button);
        center.showAlert();
        ASSERT_EQ(prompter.alerts.size(), 1u);
        const AlertRequest& alert = prompter.alerts.front();
        EXPECT_EQ(alert.style, AlertRequest::Style::Warning);
        EXPECT_EQ(alert.title, bridgeMissing.alertTitle);
        EXPECT_EQ(alert.text, bridgeMissing.alertText);
        EXPECT_EQ(alert.buttons, QStringList({"OK", "Ouvrir le guide d'installation"}));
        EXPECT_EQ(guidesOpened, c.guidesOpened);
    }
}

} // namespace
