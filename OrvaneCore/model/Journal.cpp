/*
 * Gives access to the shared journal and supplies a stand-alone implementation that drops lines
 * and exports, so code can log without checking for a journal first.
 */
#include "OrvaneCore/model/Journal.h"

#include "platform/SharedInstance.h"

namespace orvane {

namespace {

class DiscardingJournal : public Journal {
public:
    void log(LogLevel, const QString&) override {}
    void exportText(const QString&, const QString&, const QString&) override {}
};

} // namespace

Journal& Journal::shared() {
    return platform::SharedInstance<Journal>::get();
}

std::unique_ptr<Journal> Journal::makeShared() {
    return std::make_unique<DiscardingJournal>();
}

} // namespace orvane
