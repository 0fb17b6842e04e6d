#pragma once
// The simulated Logic in process with a driver whose journal is kept and whose keys go through an
// InputSynth of the test's own: the surroundings of the focus and arrow-key selection tests.

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/InputSynth.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <string>

namespace orvane::logic::testing {

class LogicSelectionFixture : public LogicDriverFixture {
public:
    // Starts (or starts again) the simulated Logic on `project`, with an empty journal.
    void startWith(const sim::logic::LogicProject& project) {
        prefer("fr");
        driver.reset();
        synth.removeReceiver(pid);
        journal.clear();
        keysBefore = synth.log().size();
        logic = std::make_unique<sim::logic::SimulatedLogic>(project, pid, clock);
        accessibility.addApplication(logic->application());
        synth.addReceiver(pid, *logic);
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, clock, workspace, paths, prompter, synth, OncePerProcess::shared(),
                          &LogicCaptureGuard::shared()});
    }
    AXNode ax(const QString& handle) const { return AXNode(logic->node(handle)->element()); }
    AXNode window() const { return ax("window/main"); }
    QRectF frame() const { return logic->project().mainWindow; }
    // The keys posted since the start, as "down 125 0" (code and flags).
    QStringList keys() const {
        using Kind = platform::InputSynth::Kind;
        QStringList posted;
        for (const auto& entry : synth.log().mid(keysBefore)) {
            if (entry.kind == Kind::KeyDown || entry.kind == Kind::KeyUp)
                posted << QStringLiteral("%1 %2 %3")
                              .arg(entry.kind == Kind::KeyDown ? "down" : "up")
                              .arg(entry.keyCode)
                              .arg(entry.flags);
        }
        return posted;
    }
    // The journal without the notes of the walks (the inspector's strip, the Browser skipped).
    QStringList lines() const {
        QStringList kept;
        for (const QString& line : journal) {
            if (!line.contains(QStringLiteral(": Tranche « ")) && !line.contains(QStringLiteral(" de console trouv")) &&
                !line.contains(QStringLiteral("Panneau Browser ouvert : ignoré")))
                kept << line;
        }
        return kept;
    }

    // Lines one to a line, so that a failure shows them as text.
    static std::string joined(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

    platform::InputSynth synth{clock};
    qsizetype keysBefore = 0;
    QStringList journal;
    std::optional<LogicProDriver> driver;
};

} // namespace orvane::logic::testing
