#pragma once
// A test's driver, made at its first call so that the test sets its surroundings first (the
// services are read then), its journal lines kept in `journal` as "level: text". Reset, it is
// made again at the next call.
//     LazyLogicDriver driver{pid, journal, [this] { return LogicServices{defaults, queue, clock}; }};
//     driver().windows().findInsertionWindow(false);

#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/LogicServices.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace orvane::logic::testing {

class LazyLogicDriver {
public:
    LazyLogicDriver(qint32 pid, QStringList& journal, std::function<LogicServices()> services)
        : pid_(pid), journal_(journal), services_(std::move(services)) {}

    LogicProDriver& operator()() {
        if (!driver_)
            driver_.emplace(
                pid_, [this](LogLevel level, const QString& text) { journal_ << level.rawValue() + ": " + text; },
                services_());
        return *driver_;
    }
    void reset() { driver_.reset(); }

private:
    qint32 pid_;
    QStringList& journal_;
    std::function<LogicServices()> services_;
    std::optional<LogicProDriver> driver_;
};

} // namespace orvane::logic::testing
