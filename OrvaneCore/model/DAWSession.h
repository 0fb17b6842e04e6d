#pragma once
// One remote-control session with the running DAW, made by DAWDriver::makeSession for one
// operation (an insertion, a clean-up, an environment log) and dropped after it. Its calls run
// on a worker thread and block it for as long as the DAW needs.

#include "OrvaneCore/model/InsertionRequest.h"
#include "OrvaneCore/model/LogLevel.h"
#include "OrvaneCore/model/StripCleanup.h"

#include <QString>
#include <functional>
#include <memory>

namespace orvane {

class DAWSession {
public:
    // Where the session reports its steps; callable from the session's thread at any time and
    // never blocking (the core posts each line to the journal on the main thread).
    using Log = std::function<void(LogLevel, const QString&)>;
    // Makes one kind of session for the DAW's process, on the session's thread.
    template <typename Session>
    using Maker = std::function<std::unique_ptr<Session>(qint64 processIdentifier, Log log)>;

    virtual ~DAWSession() = default;

    // Reports the DAW's environment (installation, versions, language) through the log.
    virtual void logEnvironment() = 0;
    // Inserts the request's plug-in on the selected track and returns the success sentence.
    // Throws on failure, preferably a DAWInsertionError.
    virtual QString insert(const InsertionRequest& request) = 0;
    // Empties the selected track as asked and returns the result sentence; throws like insert().
    virtual QString clear(StripCleanup cleanup) = 0;
};

} // namespace orvane
