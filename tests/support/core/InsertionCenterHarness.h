#pragma once
// An InsertionCenter on fakes, for the tests of the centre: virtual time and a hand-pumped main
// queue, in-memory stores, an accessibility service of its own, DAW warnings, the shared toast
// replaced by one that records every toast shown, and a FakeDAWDriver configured as the current
// driver with `daw` as its running application.
//     InsertionCenterHarness h;
//     h.center.insert(plugin);
//     ASSERT_TRUE(h.finish());

#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "OrvaneCore/services/ToastController.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/NoScreens.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace orvane::testing {

class InsertionCenterHarness {
public:
    struct Toast {
        ToastStyle style;
        QString message;

        bool operator==(const Toast&) const = default;
    };

    InsertionCenterHarness();
    // Lets every session end (a held one is released) before the centre goes.
    ~InsertionCenterHarness();

    // Pumps the main queue until the centre is no longer busy and nothing is left to run.
    [[nodiscard]] bool finish();
    // The journal's messages, oldest first.
    QStringList journal() const;

    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    platform::FakeUserDefaults defaults;
    platform::ScriptedPrompter prompter;
    PluginFormatPreference formats{defaults};
    PluginVariantStore variants{defaults, formats};
    PluginTypeOverrideStore typeOverrides{defaults, prompter};
    platform::ax::Accessibility accessibility;
    platform::FakeWorkspace workspace;
    platform::FakeSystemInfo system;
    AccessibilityPermission permission{accessibility, workspace, prompter, system, queue};
    DAWWarningCenter warnings{queue, prompter, {}};

    std::shared_ptr<platform::FakeRunningApplication> daw = std::make_shared<platform::FakeRunningApplication>();
    std::shared_ptr<FakeDAWDriver> driver = std::make_shared<FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};

    // Every toast, in order, as it was brought to the front.
    QList<Toast> toasts;
    // The controller that records them, for a collaborator that shows its own.
    ToastController& toastController() { return *toast_; }

private:
    std::unique_ptr<NoScreens> screens_;
    std::unique_ptr<ToastController> toast_;

public:
    InsertionCenter center{queue, clock, variants, typeOverrides, permission, warnings, toast_.get()};
};

} // namespace orvane::testing
