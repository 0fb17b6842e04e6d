/*
 * Recognizes the Browser panel by the names on the Library button, which names() reads from the
 * project window at its first call and keeps. skipsPanel() tests an element against those names,
 * and stateIn() falls back on it when the button tells nothing.
 */
#include "LogicOrvane/driver/LogicBrowser.h"

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/TextNormalization.h"

namespace orvane::logic {

namespace {

constexpr qsizetype helpNameMaxLength = 20;

} // namespace

LogicBrowser::LogicBrowser(const LogicContext& context) : context_(context) {}

const QSet<QString>& LogicBrowser::names() {
    if (names_)
        return *names_;
    QSet<QString> names;
    const auto window = projectWindow(context_.app);
    const auto button = window ? libraryButton(*window) : std::nullopt;
    if (button) {
        const AXNode::Snapshot& snapshot = button->second;
        for (const auto* text : {&snapshot.title, &snapshot.description}) {
            const QString key = alphanumericKey(text->value_or(QString()));
            if (!key.isEmpty())
                names.insert(key);
        }
        if (snapshot.help) {
            // "Library  (Y), shows…": the name before the first comma and the first double space.
            const QString name = snapshot.help->section(u',', 0, 0).section(QStringLiteral("  "), 0, 0);
            const QString key = alphanumericKey(name);
            // Help text without a comma or a double space comes through whole; the length limit
            // keeps such a sentence from being taken for a name.
            if (!key.isEmpty() && key.size() <= helpNameMaxLength)
                names.insert(key);
        }
    }
    // An empty result is kept as well, so the first call settles the names for the life of this
    // object.
    names_ = names;
    return *names_;
}

BrowserPanelState LogicBrowser::stateIn(const AXNode& window, const std::optional<ElementWithSnapshot>& button) {
    // A button with a value decides alone: "1" is open and anything else closed. Only a missing
    // button or value leads to the search among the children.
    if (button && button->second.value)
        return *button->second.value == QStringLiteral("1") ? BrowserPanelState::open : BrowserPanelState::closed;
    for (const AXNode& child : window.children()) {
        if (skipsPanel(child.snapshot(), 1))
            return BrowserPanelState::open;
    }
    return BrowserPanelState::closed;
}

bool LogicBrowser::skipsPanel(const AXNode::Snapshot& snapshot, int depth) {
    // The depth is tested first, so deeper elements never trigger the reading of the names.
    if (depth != 1 || !isBrowserPanel(snapshot, names()))
        return false;
    if (!skipLogged_) {
        skipLogged_ = true;
        context_.log(LogLevel::info,
                     QStringLiteral("Panneau Browser ouvert : ignoré pendant le parcours de la fenêtre."));
    }
    return true;
}

} // namespace orvane::logic
