#include "LogicOrvane/driver/NameParentheses.h"

#include "OrvaneCore/model/TextNormalization.h"

#include <QRegularExpression>
#include <algorithm>

namespace orvane::logic {

QString trimmedSpacesAndTabs(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString strippingParentheses(const QString& text) {
    static const QRegularExpression parenthesised(QStringLiteral("\\s*\\([^)]*\\)"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    // Most names hold no parenthesis: the expression has nothing to remove.
    if (!hasParenthesis(text))
        return trimmedSpacesAndTabs(text);
    QString stripped = text;
    stripped.remove(parenthesised);
    return trimmedSpacesAndTabs(stripped);
}

QString balancedParentheses(const QString& text) {
    QString result = text.trimmed();
    int open = 0;
    int stray = 0;
    for (const QChar c : result) {
        if (c == u'(')
            ++open;
        else if (c == u')') {
            if (open > 0)
                --open;
            else
                ++stray;
        }
    }
    while (stray > 0 && result.endsWith(u')')) {
        result.chop(1);
        // Spaces, not line breaks: the text was trimmed of those already.
        result = trimmedSpacesAndTabs(result);
        --stray;
    }
    return result + QString(open, u')');
}

QString keyWithoutParentheses(const QString& text, const QString& key) {
    // Keys drop the blanks that stripping trims: without a parenthesis the key stays.
    if (!hasParenthesis(text))
        return key;
    // An ASCII text's key is its characters' keys one after the other: the parts the expression
    // removes, from an opening parenthesis to the first closing one after it, are cut out.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        QString kept;
        kept.reserve(text.size());
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype open = text.indexOf(u'(', at);
            const qsizetype close = open < 0 ? -1 : text.indexOf(u')', open + 1);
            if (close < 0) {
                kept.append(QStringView(text).mid(at));
                break;
            }
            kept.append(QStringView(text).mid(at, open - at));
            at = close + 1;
        }
        return alphanumericKey(kept);
    }
    return alphanumericKey(strippingParentheses(text));
}

} // namespace orvane::logic
