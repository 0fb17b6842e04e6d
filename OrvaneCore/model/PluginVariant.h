#pragma once
// The channel variant a maker writes at the end of a plug-in name, in parentheses: "(m)",
// "(s)", "(m->s)" or a channel-count pair such as "(5->6)". Splits a name into base name and
// code, labels codes in French and ranks them for the orderings of variants and families.

#include <QString>
#include <QStringView>
#include <optional>

namespace orvane {

class PluginVariant {
public:
    PluginVariant() = delete;

    struct Parsed {
        QString baseName;
        std::optional<QString> code;

        bool operator==(const Parsed&) const = default;
    };

    // The suffix is the regular expression \s*\((m|s|m->s|\d+->\d+)\)\s*$ (Unicode white space
    // and digits, case-sensitive), found in linear time. Without it, or when nothing but white
    // space stands before it, the name comes back unchanged and without code.
    static Parsed parse(QStringView name);
    // The same; a name without code comes back shared, not copied.
    static Parsed parse(const QString& name);

    // "Mono", "Stéréo", "Mono → Stéréo", "Surround 5.1", or "a → b canaux".
    static QString label(const QString& code);

    // Lower ranks come first. A present code that none of the tables lists counts as "other".
    // Variants in a family: m, s, m->s, 0->2, other, then no code.
    static int sortRank(const std::optional<QString>& code);
    // The picture that stands for a family: s, m->s, m, 0->2, then the rest.
    static int visualRank(const std::optional<QString>& code);
    // The stereo fallback of variant choices: s, 0->2, then the rest.
    static int stereoRank(const std::optional<QString>& code);
};

} // namespace orvane
