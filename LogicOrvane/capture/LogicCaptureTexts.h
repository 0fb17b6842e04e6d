#pragma once
// The words of a capture run inside Logic: the question put before a batch starts and the
// sentence of a failure on the test track. Used by the batch run.

#include "platform/Prompter.h"

#include <QString>
#include <exception>
#include <optional>

namespace orvane::logic {

class LogicCaptureTexts {
public:
    // The warning before a batch of `count` plug-ins, `settleDelay` seconds given to each window;
    // true when the user starts the capture.
    static bool confirmTestTrackCapture(int count, bool includesEffects, const std::optional<QString>& hiddenNote,
                                        double settleDelay, platform::Prompter& prompter);
    // The alert's informative text.
    static QString confirmationText(int count, bool includesEffects, const std::optional<QString>& hiddenNote,
                                    double settleDelay);
    // The failure worded around the test track's current name ("?" without one).
    static QString testTrackFailureText(std::exception_ptr error, const std::optional<QString>& testTrackName);
    // The sentence of a failure of the capture inside Logic, whatever its type.
    static QString errorText(std::exception_ptr error);
};

} // namespace orvane::logic
