#include "platform/Prompter.h"

#include "platform/SharedInstance.h"

#include <QtDebug>

namespace orvane::platform {

namespace {

// Used where no window system is installed: nobody can answer, so nothing is chosen.
class DecliningPrompter : public Prompter {
public:
    AlertResponse alert(const AlertRequest& request) override {
        qWarning("Orvane: unanswered alert: %s", qPrintable(request.title));
        return {};
    }
    std::optional<QString> savePanel(const SavePanelRequest&) override { return std::nullopt; }
    std::optional<QStringList> openPanel(const OpenPanelRequest&) override { return std::nullopt; }
};

} // namespace

Prompter& Prompter::shared() {
    return SharedInstance<Prompter>::get();
}

std::unique_ptr<Prompter> Prompter::makeShared() {
    return std::make_unique<DecliningPrompter>();
}

} // namespace orvane::platform
