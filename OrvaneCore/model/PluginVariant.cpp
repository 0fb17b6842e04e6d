#include "OrvaneCore/model/PluginVariant.h"

#include "platform/text/TextTrimming.h"
#include "platform/text/UnicodeScalars.h"

#include <QChar>

namespace orvane {

namespace {

// White space as the regular expressions of the platform know it: [\t\n\v\f\r\x85\p{Z}]. Every
// such character is in the Basic Multilingual Plane, so a surrogate is never one.
bool isPatternSpace(QChar c) {
    if (c.unicode() < 0x80)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    if (c == u'\u0085')
        return true;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

bool isDigitRun(QStringView text) {
    if (text.isEmpty())
        return false;
    for (const char32_t scalar : platform::UnicodeScalars(text)) {
        if (!QChar::isDigit(scalar))
            return false;
    }
    return true;
}

bool isCode(QStringView text) {
    if (text == u"m" || text == u"s" || text == u"m->s")
        return true;
    // Digits hold no "-", so the first arrow is the only place a count pair can split.
    const qsizetype arrow = text.indexOf(u"->");
    return arrow >= 0 && isDigitRun(text.first(arrow)) && isDigitRun(text.sliced(arrow + 2));
}

struct Ranks {
    QStringView code;
    int sort, visual, stereo;
};

constexpr Ranks listedRanks[] = {
    {u"m", 0, 2, 10},
    {u"s", 1, 0, 0},
    {u"m->s", 2, 1, 10},
    {u"0->2", 3, 3, 1},
};
constexpr Ranks otherCodeRanks{{}, 10, 10, 10};
constexpr Ranks noCodeRanks{{}, 99, 10, 10};

const Ranks& ranksOf(const std::optional<QString>& code) {
    if (!code)
        return noCodeRanks;
    for (const Ranks& ranks : listedRanks) {
        if (ranks.code == *code)
            return ranks;
    }
    return otherCodeRanks;
}

// The codes nearly every variant carries, as static texts: a parsed name allocates only its base.
QString codeText(QStringView code) {
    if (code == u"m")
        return QStringLiteral("m");
    if (code == u"s")
        return QStringLiteral("s");
    if (code == u"m->s")
        return QStringLiteral("m->s");
    return code.toString();
}

// `whole` gives the name itself, for a name that comes back unchanged.
template <typename Whole> PluginVariant::Parsed parsed(QStringView name, Whole whole) {
    qsizetype end = name.size();
    while (end > 0 && isPatternSpace(name[end - 1]))
        --end;
    if (end == 0 || name[end - 1] != u')')
        return {whole(), std::nullopt};
    // A code holds no parenthesis, so its opening one is the last before the closing one.
    const qsizetype open = name.first(end - 1).lastIndexOf(u'(');
    if (open < 0)
        return {whole(), std::nullopt};
    const QStringView code = name.sliced(open + 1, end - 1 - (open + 1));
    if (!isCode(code))
        return {whole(), std::nullopt};
    qsizetype start = open;
    while (start > 0 && isPatternSpace(name[start - 1]))
        --start;
    QString base = platform::TextTrimming::trimSpacesAndTabs(name.first(start));
    if (base.isEmpty())
        return {whole(), std::nullopt};
    return {std::move(base), codeText(code)};
}

} // namespace

PluginVariant::Parsed PluginVariant::parse(QStringView name) {
    return parsed(name, [name] { return name.toString(); });
}

PluginVariant::Parsed PluginVariant::parse(const QString& name) {
    return parsed(name, [&name] { return name; });
}

QString PluginVariant::label(const QString& code) {
    if (code == u"m")
        return QStringLiteral("Mono");
    if (code == u"s" || code == u"0->2")
        return QStringLiteral("Stéréo");
    if (code == u"m->s")
        return QStringLiteral("Mono → Stéréo");
    if (code == u"5->6" || code == u"6->6")
        return QStringLiteral("Surround 5.1");
    QString counts = code;
    return counts.replace(QStringLiteral("->"), QStringLiteral(" → ")) + QStringLiteral(" canaux");
}

int PluginVariant::sortRank(const std::optional<QString>& code) {
    return ranksOf(code).sort;
}

int PluginVariant::visualRank(const std::optional<QString>& code) {
    return ranksOf(code).visual;
}

int PluginVariant::stereoRank(const std::optional<QString>& code) {
    return ranksOf(code).stereo;
}

} // namespace orvane
