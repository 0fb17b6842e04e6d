#pragma once
// LibraryStores and what a library's scan and rebuild reach besides them: the format links, the
// UAD store, and a journal on the stores' virtual time and hand-pumped main queue.

#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "platform/fakes/FakeWorkspace.h"
#include "tests/support/core/LibraryStores.h"

namespace orvane::testing {

struct LibraryServices : LibraryStores {
    FormatLinkStore links{storeDefaults};
    platform::ax::Accessibility accessibility;
    platform::FakeWorkspace workspace;
    platform::FakeSystemInfo system;
    AccessibilityPermission permission{accessibility, workspace, prompter, system, queue};
    DAWWarningCenter warnings{queue, prompter, {}};
    InsertionCenter journal{queue, clock, variants, types, permission, warnings};
    UADAuthorizationStore uad{storeDefaults, hidden, journal, clock};

    // The stores' collaborators, with these services.
    PluginLibrary::Collaborators collaborators() {
        PluginLibrary::Collaborators with = LibraryStores::collaborators();
        with.queue = &queue;
        with.clock = &clock;
        with.formatLinks = &links;
        with.uadAuthorizations = &uad;
        with.journal = &journal;
        return with;
    }
};

} // namespace orvane::testing
