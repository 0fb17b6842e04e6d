/*
 * Makes each error through a named factory that fixes its kind, and words it by that kind.
 */
#include "LogicOrvane/capture/LogicCaptureError.h"

#include <utility>

namespace orvane::logic {

// description() reads kind_ and summary_, so both must stay declared before what_. The UTF-8 bytes
// are kept in the object because what() returns a pointer into them.
LogicCaptureError::LogicCaptureError(Case kind, QString summary)
    : kind_(kind), summary_(std::move(summary)), what_(description().toUtf8()) {}

LogicCaptureError LogicCaptureError::logicWindowNotCapturable(const QString& summary) {
    return LogicCaptureError(Case::logicWindowNotCapturable, summary);
}

LogicCaptureError LogicCaptureError::noLogicPluginWindow() {
    return LogicCaptureError(Case::noLogicPluginWindow, {});
}

QString LogicCaptureError::description() const {
    switch (kind_) {
    case Case::logicWindowNotCapturable:
        return QStringLiteral("Fenêtre du plugin trouvée (%1) mais ScreenCaptureKit ne la propose pas : autorisation "
                              "Enregistrement de l'écran à réactiver ?")
            .arg(summary_);
    case Case::noLogicPluginWindow:
        return QStringLiteral("Aucune fenêtre de plugin ouverte dans Logic Pro (ni à l'insertion, ni via le bouton "
                              "« open » du slot).");
    }
    return {};
}

} // namespace orvane::logic
