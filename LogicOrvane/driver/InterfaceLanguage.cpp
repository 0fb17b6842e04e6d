/*
 * Detects Logic's language on first demand and keeps the result for label texts and journal
 * messages. `language` hands the Edit menu's and the project window's titles to the detection; the
 * label lookup and both reports call it, so whichever comes first can trigger the reading. The
 * context, workspace and paths are held by reference and must outlive the object.
 */
#include "LogicOrvane/driver/InterfaceLanguage.h"

#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/TextNormalization.h"

namespace orvane::logic {

InterfaceLanguage::InterfaceLanguage(const LogicContext& context, const platform::Workspace& workspace,
                                     const platform::AppPaths& paths)
    : context_(context), workspace_(workspace), paths_(paths) {}

const LogicLanguageDetection& InterfaceLanguage::language() {
    if (!language_) {
        // Either title may be missing and is then passed as absent. The result is kept whatever
        // was found, so the titles are not read again.
        const auto menu = languageMenuItem();
        const auto window = projectWindow(context_.app);
        language_ = LogicLanguageDetection::detect(menu ? menu->title() : std::nullopt,
                                                   window ? window->title() : std::nullopt, workspace_, paths_);
    }
    return *language_;
}

std::optional<AXNode> InterfaceLanguage::languageMenuItem() const {
    const auto bar = context_.app.attribute(QStringLiteral("AXMenuBar"));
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
    // On macOS the bar starts with the Apple, application, File and Edit menus, so index 3 is Edit
    // when no title matched. At least four items are needed.
    if (items.size() > 3)
        return items[3];
    return std::nullopt;
}

QString InterfaceLanguage::localizedLabel(LogicLabel label) {
    // A detected language without a text for this label falls through to the primary text, as does
    // an undetected one.
    if (const auto detected = language().language) {
        const QStringList& texts = label.row().texts(*detected);
        if (!texts.isEmpty())
            return texts.first();
    }
    return label.primaryText();
}

void InterfaceLanguage::reportUnlistedLabel(LogicLabel label, const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return;
    // Texts that reduce to the same key count as one, so such variants of a label are logged once.
    const QString key = label.rawValue() + u'|' + alphanumericKey(*text);
    if (reportedLabels_.contains(key))
        return;
    reportedLabels_.insert(key);
    context_.log(
        LogLevel::info,
        QStringLiteral("« %1 » reconnu par la structure, libellé « %2 » absent de LogicLabels (langue de Logic = %3).")
            .arg(label.primaryText(), *text, language().summary));
}

void InterfaceLanguage::reportLabelNotFound(const QString& labelText, const QStringList& elementsSeen) {
    QStringList seen;
    for (const QString& element : elementsSeen) {
        // Empty texts are dropped first, so a list holding nothing else is reported as "(aucun)".
        if (!element.isEmpty())
            seen << element;
    }
    const QString list =
        seen.isEmpty() ? QStringLiteral("(aucun)") : joinedWithOverflow(seen, QStringLiteral(" · "), 80);
    context_.log(LogLevel::warning,
                 QStringLiteral("Libellé « %1 » introuvable : langue de Logic = %2 ? Éléments vus : %3.")
                     .arg(labelText, language().summary, list));
}

} // namespace orvane::logic
