#pragma once
// The texts and looks of the insertion-log window, apart from its widgets: the notice about older
// entries, the empty state, the export banner's sentence, each level's symbol and colours, and
// when the list follows the end of the journal.

#include "OrvaneCore/model/LogLevel.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace orvane {

struct InsertionLogContent {
    struct Look {
        QString symbol;
        QColor symbolColour;
        QColor messageColour;
    };

    // None up to the shown limit; else "… n entrée(s) plus ancienne(s) non affichée(s) — …".
    static std::optional<QString> notice(qsizetype entryCount);
    static QString emptyDescription(const QString& dawName);
    // "Journal exporté", or "Diagnostic AX exporté" for a file named so, then the place and the
    // file name; whatever the report holds, the file's name alone chooses the words.
    static QString exportMessage(const QUrl& file);
    static Look look(LogLevel level);
    // Whether the list scrolls to its end: the last entry changed and there is one.
    static bool followsEnd(const std::optional<QUuid>& lastBefore, const std::optional<QUuid>& lastNow);
};

} // namespace orvane
