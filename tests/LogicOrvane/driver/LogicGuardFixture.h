#pragma once
// The selection fixture with a capture test-track record of the test's own, and the mouse events
// InputSynth posted: the surroundings of the guarded clicks and of the reselection of a track.

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"

namespace orvane::logic::testing {

class LogicGuardFixture : public LogicSelectionFixture {
public:
    void startWith(const sim::logic::LogicProject& project) {
        LogicSelectionFixture::startWith(project);
        driver.reset();
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, clock, workspace, paths, prompter, synth, OncePerProcess::shared(), &guard});
        eventsBefore = synth.log().size();
    }
    // The slot as the driver read it, frame included.
    Slot slot(const QString& handle) const {
        const AXNode node = ax(handle);
        return {node, std::nullopt, node.frame().value_or(QRectF()), "AXGroup", "slot", "", std::nullopt};
    }
    // The mouse events posted since the start, as "down 60.5,200" ("move", "down", "up").
    QStringList mouse() const {
        using Kind = platform::InputSynth::Kind;
        QStringList posted;
        for (const auto& entry : synth.log().mid(eventsBefore)) {
            const char* kind = entry.kind == Kind::LeftDown ? "down"
                               : entry.kind == Kind::LeftUp ? "up"
                               : entry.kind == Kind::Moved  ? "move"
                                                            : nullptr;
            if (kind)
                posted << QStringLiteral("%1 %2,%3").arg(kind).arg(entry.point.x()).arg(entry.point.y());
        }
        return posted;
    }
    static QStringList click(QPointF point) {
        const QString at = QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
        return {"down " + at, "up " + at};
    }

    CaptureTestTrack testTrack;
    LegacyMenuDumpOnce legacyDump;
    LogicCaptureGuard guard{testTrack, legacyDump};
    qsizetype eventsBefore = 0;
};

} // namespace orvane::logic::testing
