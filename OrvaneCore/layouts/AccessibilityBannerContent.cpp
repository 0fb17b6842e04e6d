/*
 * Builds the banner's rows from its arguments alone, giving none, one or two, with the DAW warning
 * ahead of the permission.
 */
#include "OrvaneCore/layouts/AccessibilityBannerContent.h"

namespace orvane {

QList<AccessibilityBannerContent::Row> AccessibilityBannerContent::rows(const std::optional<DAWWarning>& warning,
                                                                        bool requiresAccessibility, bool trusted,
                                                                        const QString& dawName,
                                                                        const QString& settingName) {
    QList<Row> rows;
    if (warning)
        rows.append({.kind = Kind::dawWarning, .text = warning->bannerText, .emphasis = {}, .tail = {}});
    // The text ends with the opening guillemet and the tail starts with the closing one, so the
    // three runs must be drawn in order, with no spacing added.
    if (requiresAccessibility && !trusted)
        rows.append({.kind = Kind::accessibility,
                     .text = QString::fromUtf8("L'insertion dans %1 nécessite l'autorisation « ").arg(dawName),
                     .emphasis = settingName,
                     .tail = QString::fromUtf8(" ».")});
    return rows;
}

} // namespace orvane
