#pragma once
// What the session's clicks and menu presses must know of the insertion under way: the capture's
// guard it runs under (none for the user's), and the strip it announced ("Tranche trouvée"), whose
// track every item pressed in a slot's menu must go to. Forgotten when the insertion ends.

#include "LogicOrvane/driver/CaptureGuard.h"
#include "OrvaneCore/insertion/AXNode.h"

#include <QString>
#include <optional>

namespace orvane::logic {

class InsertionUnderWay {
public:
    // A pass of the road starts under `guard`.
    void runUnder(CaptureGuard* guard) { guard_ = guard; }
    CaptureGuard* guard() const { return guard_; }
    bool forCapture() const { return guard_ != nullptr; }

    void announce(const AXNode& strip, const QString& name) { announced_ = Announced{strip, name}; }
    // The announced strip and its name then; none before a strip was announced.
    std::optional<AXNode> announcedStrip() const;
    std::optional<QString> announcedName() const;

    void end();

private:
    struct Announced {
        AXNode strip;
        QString name;
    };

    CaptureGuard* guard_ = nullptr;
    std::optional<Announced> announced_;
};

} // namespace orvane::logic
