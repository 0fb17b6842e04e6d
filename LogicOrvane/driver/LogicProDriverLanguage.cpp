// The driver's view of Logic's interface language, its labels in that language and the two label
// diagnostics of the journal.

#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/TextNormalization.h"

namespace orvane::logic {

// Detected on the first call and kept in language_, so later calls return the same result without
// reading Logic again. The clues are the titles of the Edit menu and of the project window, with
// the workspace and the paths.
const LogicLanguageDetection& LogicProDriver::language() {
    if (!language_) {
        const auto menu = languageMenuItem();
        const auto window = projectWindow(app);
        language_ =
            LogicLanguageDetection::detect(menu ? menu->title() : std::nullopt, window ? window->title() : std::nullopt,
                                           services_.workspace, services_.paths);
    }
    return *language_;
}

std::optional<AXNode> LogicProDriver::languageMenuItem() const {
    const auto bar = app.attribute(QStringLiteral("AXMenuBar"));
    const auto element = bar ? bar->asElement() : std::nullopt;
    if (!element)
        return std::nullopt;
    const QList<AXNode> items = AXNode(*element).children();
    const QStringList& editKeys = LogicLabel(LogicLabel::edit).matchKeys();
    for (const AXNode& item : items) {
        const auto title = item.title();
        if (title && editKeys.contains(alphanumericKey(*title)))
            return item;
    }
    // With no known Edit title, position decides: a Mac menu bar starts with the Apple menu, the
    // application's menu, File and Edit, which puts Edit at index 3.
    if (items.size() > 3)
        return items[3];
    return std::nullopt;
}

// Gives the first text listed for the detected language; the primary text stands in when the
// language is unknown or has no text for this label.
QString LogicProDriver::localizedLabel(LogicLabel label) {
    if (const auto detected = language().language) {
        const QStringList& texts = label.row().texts(*detected);
        if (!texts.isEmpty())
            return texts.first();
    }
    return label.primaryText();
}

void LogicProDriver::reportUnlistedLabel(LogicLabel label, const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return;
    // The key joins the label and the normalized text, so each pair is journalled once by this
    // driver, however often the label is recognized by position.
    const QString key = label.rawValue() + u'|' + alphanumericKey(*text);
    if (reportedLabels_.contains(key))
        return;
    reportedLabels_.insert(key);
    log(LogLevel::info,
        QStringLiteral("« %1 » reconnu par la structure, libellé « %2 » absent de LogicLabels (langue de Logic = %3).")
            .arg(label.primaryText(), *text, language().summary));
}

void LogicProDriver::reportLabelNotFound(const QString& labelText, const QStringList& elementsSeen) {
    QStringList seen;
    // Untitled elements arrive as empty strings and would show as blank gaps in the journalled
    // list.
    for (const QString& element : elementsSeen) {
        if (!element.isEmpty())
            seen << element;
    }
    const QString list =
        seen.isEmpty() ? QStringLiteral("(aucun)") : joinedWithOverflow(seen, QStringLiteral(" · "), 80);
    log(LogLevel::warning, QStringLiteral("Libellé « %1 » introuvable : langue de Logic = %2 ? Éléments vus : %3.")
                               .arg(labelText, language().summary, list));
}

} // namespace orvane::logic
