#pragma once
// Which rows the main window's Accessibility banner shows and what they say: the DAW warning
// first, then the missing permission under a driver that needs it. The permission's sentence
// comes in three runs so the setting's name can be set in bold without markup, since the other
// runs may hold outside names.

#include "OrvaneCore/insertion/DAWWarning.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

struct AccessibilityBannerContent {
    enum class Kind { dawWarning, accessibility };

    struct Row {
        Kind kind = Kind::dawWarning;
        QString text;
        // Bold, after `text`; empty for a DAW warning.
        QString emphasis;
        QString tail;

        bool operator==(const Row&) const = default;
    };

    static QList<Row> rows(const std::optional<DAWWarning>& warning, bool requiresAccessibility, bool trusted,
                           const QString& dawName, const QString& settingName);
};

} // namespace orvane
