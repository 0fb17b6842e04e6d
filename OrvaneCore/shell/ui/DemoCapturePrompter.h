#pragma once
// The demo's prompter: with the capture switch on, a capture's confirmation (the alert that
// offers « Démarrer la capture ») is answered with that button, as the user would; every other
// question goes to the prompter it wraps.

#include "platform/Prompter.h"

namespace orvane {

class DemoCapturePrompter : public platform::Prompter {
public:
    static inline const QString startButton = QStringLiteral("Démarrer la capture");

    explicit DemoCapturePrompter(platform::Prompter& other) : other_(other) {}

    platform::AlertResponse alert(const platform::AlertRequest& request) override;
    std::optional<QString> savePanel(const platform::SavePanelRequest& request) override;
    std::optional<QStringList> openPanel(const platform::OpenPanelRequest& request) override;

private:
    platform::Prompter& other_;
};

} // namespace orvane
