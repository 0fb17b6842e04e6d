/*
 * Compares titles from Logic's interface with a label's texts after turning both into keys.
 * isPrefix(), isContained() and isWord() try the keys of all languages pooled by matchKeys(), so
 * they work before the language is known; languages() and language() go back to the row to tell
 * which language a text belongs to.
 */
#include "LogicOrvane/driver/LogicLabel.h"

#include "OrvaneCore/model/TextNormalization.h"

#include <QSet>
#include <vector>

namespace orvane::logic {

namespace {

// Whether `test` holds for the title's key and one of the match keys, tried in order; false for
// no title or an empty key.
template <typename Test> bool anyMatchKey(LogicLabel label, const std::optional<QString>& title, Test test) {
    const QString key = title ? alphanumericKey(*title) : QString();
    if (key.isEmpty())
        return false;
    for (const QString& match : label.matchKeys()) {
        if (test(key, match))
            return true;
    }
    return false;
}

} // namespace

QString LogicLabel::primaryText() const {
    const QStringList& english = row().en;
    return english.isEmpty() ? rawValue() : english.first();
}

const QStringList& LogicLabel::matchKeys() const {
    static const std::vector<QStringList> table = [] {
        std::vector<QStringList> made;
        for (const LogicLabel label : allCases) {
            QStringList keys;
            QSet<QString> seen;
            for (const QString& text : label.row().allTexts()) {
                const QString key = alphanumericKey(text);
                // An empty key must stay out, because startsWith() and contains() hold for an
                // empty string and the label would then match every title. For bypass, the five
                // texts leave two keys, "bypass" and "inactif".
                if (!key.isEmpty() && !seen.contains(key)) {
                    seen.insert(key);
                    keys << key;
                }
            }
            made.push_back(keys);
        }
        return made;
    }();
    return table[std::size_t(Value(*this))];
}

bool LogicLabel::isPrefix(const std::optional<QString>& title) const {
    return anyMatchKey(*this, title, [](const QString& key, const QString& match) { return key.startsWith(match); });
}

bool LogicLabel::isContained(const std::optional<QString>& title) const {
    return anyMatchKey(*this, title, [](const QString& key, const QString& match) { return key.contains(match); });
}

bool LogicLabel::isWord(const QString& title) const {
    // Whole words must be equal: "Listen" satisfies isPrefix() for the list label but not
    // isWord().
    const QStringList words = alphanumericWords(title);
    for (const QString& match : matchKeys()) {
        if (words.contains(match))
            return true;
    }
    return false;
}

QList<LogicLanguage> LogicLabel::languages(const QString& text) const {
    const QString key = alphanumericKey(text);
    QList<LogicLanguage> found;
    if (key.isEmpty())
        return found;
    for (const LogicLanguage language : LogicLanguage::allCases) {
        for (const QString& candidate : row().texts(language)) {
            if (alphanumericKey(candidate) == key) {
                found << language;
                // One matching alternative is enough, so a language is listed once and the count
                // in language() stays a count of languages.
                break;
            }
        }
    }
    return found;
}

std::optional<LogicLanguage> LogicLabel::language(const std::optional<QString>& text) const {
    if (!text)
        return std::nullopt;
    const QList<LogicLanguage> found = languages(*text);
    // A text shared by several languages proves none: for the stereo label, "Stéréo" has the same
    // key in four languages and gives nothing, while "Estéreo" gives Spanish.
    return found.size() == 1 ? std::optional(found.first()) : std::nullopt;
}

} // namespace orvane::logic
