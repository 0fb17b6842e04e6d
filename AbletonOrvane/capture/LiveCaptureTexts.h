#pragma once
// The words of the capture inside Ableton Live: the help text of the capture sheet, the question
// asked before a batch loads anything into Live, and the journal line naming the system and the
// edition's version at the start of every batch.

#include "platform/MainBundle.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"

#include <QString>
#include <optional>

namespace orvane::live {

class LiveCaptureTexts {
public:
    LiveCaptureTexts() = delete;

    static QString helpText();
    // True when the user chose to start; closing the alert answers no. `settleDelay` is the
    // seconds a plug-in window is given before its photograph; `accessibilitySetting` the name of
    // the Accessibility privacy setting. Main thread.
    static bool confirmLiveCapture(int nativeCount, int pluginCount, const std::optional<QString>& hiddenNote,
                                   double settleDelay, const QString& accessibilitySetting,
                                   platform::Prompter& prompter);
    // The informative text of that question.
    static QString confirmationText(int nativeCount, int pluginCount, const std::optional<QString>& hiddenNote,
                                    double settleDelay, const QString& accessibilitySetting);
    // "Debian GNU/Linux 12 (bookworm) — AbletonOrvane 1.2 (34)"; "?" for a version the bundle lacks.
    static QString captureEnvironmentLine(const platform::SystemInfo& system, const platform::MainBundle& bundle,
                                          const QString& appName);
};

} // namespace orvane::live
