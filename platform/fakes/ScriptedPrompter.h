#pragma once
// A prompter for tests: answers come from scripts queued in advance (or a callback), and
// every request is recorded. An unscripted alert is dismissed; an unscripted panel cancelled.

#include "platform/Prompter.h"

#include <deque>
#include <functional>
#include <vector>

namespace orvane::platform {

class ScriptedPrompter : public Prompter {
public:
    AlertResponse alert(const AlertRequest& request) override;
    std::optional<QString> savePanel(const SavePanelRequest& request) override;
    std::optional<QStringList> openPanel(const OpenPanelRequest& request) override;

    // Queues the answer "button number `index`" (0 is the first button).
    void answerButton(int index) { alertAnswers.push_back(AlertResponse{index, false, {}}); }

    std::deque<AlertResponse> alertAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QStringList>> openAnswers;
    // When set, answers alerts in place of the queue.
    std::function<AlertResponse(const AlertRequest&)> onAlert;
    // When set, answers save panels in place of the queue.
    std::function<std::optional<QString>(const SavePanelRequest&)> onSavePanel;

    std::vector<AlertRequest> alerts;
    std::vector<SavePanelRequest> savePanels;
    std::vector<OpenPanelRequest> openPanels;
};

} // namespace orvane::platform
