#pragma once
// The stores and services a library window's benchmark reaches besides the library, in memory:
// the library's capture services of the tests (the journal on its own permission and warnings,
// the picture store, the capture service), with a driver whose capture through the DAW takes
// every plug-in that is not an Audio Unit installed before them (the picture store reads its
// folder from the configuration). The library gets the stores only, as a scan without links or
// authorisations does.

#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/LibraryCaptureServices.h"

#include <memory>

namespace orvane::bench {

class CaptureServices : private Orvane::ConfigurationScope, public orvane::testing::LibraryCaptureServices {
public:
    CaptureServices() : Orvane::ConfigurationScope(QStringLiteral("LogicOrvane"), capturingDriver()) {}

    // The driver with its capture through the DAW.
    static std::shared_ptr<DAWDriver> capturingDriver();

    PluginLibrary::Collaborators collaborators() { return LibraryStores::collaborators(); }
};

} // namespace orvane::bench
