/*
 * Turns a set of texts into an alert, and its answer into a usable name or none. The immediate and
 * the delayed request share the static ask(), which needs only a prompter; the delayed one posts
 * it to the queue and calls back only when a name results.
 */
#include "OrvaneCore/favorites/NamePrompt.h"

#include "platform/text/TextTrimming.h"

#include <utility>

namespace orvane {

NamePrompt::NamePrompt(platform::Prompter& prompter, platform::MainQueue& queue) : prompter_(prompter), queue_(queue) {}

std::optional<QString> NamePrompt::ask(const Texts& texts) const {
    return ask(prompter_, texts);
}

std::optional<QString> NamePrompt::ask(platform::Prompter& prompter, const Texts& texts) {
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Question;
    request.title = texts.message;
    request.text = texts.informative;
    request.buttons = {texts.confirm, QStringLiteral("Annuler")};
    request.textField = texts.initialText;
    request.textPlaceholder = texts.placeholder;
    const platform::AlertResponse response = prompter.alert(request);
    // Button numbers follow the order of `buttons`: 0 confirms, 1 is "Annuler".
    if (response.button != 0)
        return std::nullopt;
    QString name = platform::TextTrimming::trimWhitespaceAndNewlines(response.text);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void NamePrompt::askLater(Texts texts, std::function<void(const QString&)> named) const {
    // The lambda holds the prompter, not `this`, which is what lets the prompt go first.
    queue_.post([&prompter = prompter_, texts = std::move(texts), named = std::move(named)] {
        if (const std::optional<QString> name = ask(prompter, texts))
            named(*name);
    });
}

} // namespace orvane
