#pragma once
// The parenthesised parts of names (channel configurations such as "(Stereo)") and the blanks
// around them, which the name comparisons of the driver leave out. Pure functions; any thread.

#include <QString>
#include <QStringView>
#include <algorithm>

namespace orvane::logic {

// The text without spaces and tabs at either end (line breaks stay).
QString trimmedSpacesAndTabs(const QString& text);
// Whether the text holds an opening parenthesis. Names are short: a plain loop beats QString's
// search for a character, and it stays inline for the matching loops.
inline bool hasParenthesis(QStringView text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'('; });
}
// Every parenthesised part and the white space before it removed, then trimmed: "EQ (Stereo) Pro"
// gives "EQ Pro"; an unclosed parenthesis stays.
QString strippingParentheses(const QString& text);
// A slot label's parentheses balanced: a trailing ")" that closes nothing dropped, an unclosed
// "(" closed; trimmed.
QString balancedParentheses(const QString& text);
// The key of the text without its parenthesised parts, given the text's key.
QString keyWithoutParentheses(const QString& text, const QString& key);

} // namespace orvane::logic
