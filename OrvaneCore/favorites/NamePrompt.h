#pragma once
// The one-line name dialog of the favourite-group and chain prompts: an alert with a text field,
// the confirming button first and "Annuler" second. The request returns at once; the alert comes
// on a later turn of the main queue, after the menu that asked has finished its own work.

#include "platform/MainQueue.h"
#include "platform/Prompter.h"

#include <QString>
#include <functional>
#include <optional>

namespace orvane {

class NamePrompt {
public:
    struct Texts {
        QString message{};
        QString confirm{}; // the confirming button's title
        QString initialText{};
        QString informative{};
        QString placeholder{};
    };

    NamePrompt(platform::Prompter& prompter, platform::MainQueue& queue);

    // Asks now. The trimmed text when the confirming button ends the alert and the text is not
    // blank; none for "Annuler", a dismissed alert or a blank text.
    std::optional<QString> ask(const Texts& texts) const;
    // Asks on a later turn of the main queue; `named` runs only with a name. The prompter and
    // the queue must outlive the question; the prompt itself need not.
    void askLater(Texts texts, std::function<void(const QString&)> named) const;

private:
    static std::optional<QString> ask(platform::Prompter& prompter, const Texts& texts);

    platform::Prompter& prompter_;
    platform::MainQueue& queue_;
};

} // namespace orvane
