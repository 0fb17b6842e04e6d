/*
 * Implements the failing half of the placeholder driver: sessions can be made, but inserting and
 * clearing throw.
 */
#include "OrvaneCore/model/NoDAWDriver.h"

namespace orvane {

QString NoDAWDriver::notConfiguredMessage() {
    return QString::fromUtf8("Aucun pilote de DAW configuré.");
}

QString NoDAWDriver::Session::insert(const InsertionRequest&) {
    throw Unsupported();
}

QString NoDAWDriver::Session::clear(StripCleanup) {
    throw Unsupported();
}

std::unique_ptr<DAWSession> NoDAWDriver::makeSession(qint64, DAWSession::Log) const {
    return std::make_unique<Session>();
}

// The exception passed in is ignored, so whatever was thrown is reported as the same Unsupported
// error.
std::shared_ptr<const DAWInsertionError> NoDAWDriver::insertionError(std::exception_ptr) const {
    return std::make_shared<Unsupported>();
}

} // namespace orvane
