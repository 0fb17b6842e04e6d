#pragma once
// The localisations an application bundle carries (the `*.lproj` folders of Contents/Resources,
// "Base" left out) and the choice of the one that best serves a list of preferred languages, as
// the system picks a bundle's language. The Logic catalogue and the language detection use it.

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

class BundleLocalizations {
public:
    BundleLocalizations() = delete;

    // The folder names without ".lproj", in name order; empty when there are none or no folder.
    static QStringList of(const QString& bundlePath);
    // For each preference in order, the localisation equal to it, else one of the same language
    // (both compared in canonical form, case-insensitively); the first preference served wins.
    // When none is, the development region if it is one of the localisations.
    static std::optional<QString> preferred(const QStringList& localizations, const QStringList& preferences,
                                            const std::optional<QString>& developmentRegion);
    // "_" written "-", and the old English folder names ("French") as their codes ("fr").
    static QString canonicalIdentifier(const QString& identifier);
};

} // namespace orvane::logic
