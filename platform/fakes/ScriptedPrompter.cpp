/*
 * Each request is recorded, then answered by the callback if one is set, otherwise by the front of
 * the matching queue. Open panels have a queue only.
 */
#include "platform/fakes/ScriptedPrompter.h"

#include <utility>

namespace orvane::platform {

namespace {

// Each queued answer serves once; when the script has run out, the fallback answers.
template <typename T, typename Fallback> T takeFront(std::deque<T>& queue, Fallback fallback) {
    if (queue.empty())
        return fallback;
    T answer = std::exchange(queue.front(), T{}); // a move here reads as uninitialized to GCC 12
    queue.pop_front();
    return answer;
}

} // namespace

AlertResponse ScriptedPrompter::alert(const AlertRequest& request) {
    // Recorded before the callback runs, so that the callback already finds this request in
    // `alerts`. The queue is left untouched when the callback answers.
    alerts.push_back(request);
    if (onAlert)
        return onAlert(request);
    return takeFront(alertAnswers, AlertResponse{});
}

std::optional<QString> ScriptedPrompter::savePanel(const SavePanelRequest& request) {
    savePanels.push_back(request);
    if (onSavePanel)
        return onSavePanel(request);
    return takeFront(saveAnswers, std::optional<QString>());
}

std::optional<QStringList> ScriptedPrompter::openPanel(const OpenPanelRequest& request) {
    openPanels.push_back(request);
    return takeFront(openAnswers, std::optional<QStringList>());
}

} // namespace orvane::platform
