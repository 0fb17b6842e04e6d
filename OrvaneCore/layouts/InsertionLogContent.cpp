/*
 * Supplies the insertion log's sentences, symbols, colours and scrolling rule as static functions
 * that keep no state, so each answer depends on the arguments, the journal's display limit and the
 * palette.
 */
#include "OrvaneCore/layouts/InsertionLogContent.h"

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/services/DesktopExport.h"

#include <QFileInfo>
#include <QtGlobal>

namespace orvane {

std::optional<QString> InsertionLogContent::notice(qsizetype entryCount) {
    // Three entries over the limit give 3 and the plural wording; at or under the limit the
    // difference is zero or negative and there is no notice.
    const qsizetype hidden = entryCount - InsertionCenter::visibleEntryLimit;
    if (hidden <= 0)
        return std::nullopt;
    return QString::fromUtf8("… %1 %2 %3 — « Exporter le journal » les inclut toutes.")
        .arg(Plural::counted(hidden, QStringLiteral("entrée")),
             Plural::word(hidden, QStringLiteral("plus ancienne"), QStringLiteral("plus anciennes")),
             Plural::word(hidden, QString::fromUtf8("non affichée"), QString::fromUtf8("non affichées")));
}

QString InsertionLogContent::emptyDescription(const QString& dawName) {
    return QString::fromUtf8("Les insertions dans %1 apparaîtront ici.").arg(dawName);
}

QString InsertionLogContent::exportMessage(const QUrl& file) {
    // The match is case-sensitive. A URL that is not a local file gives an empty name and so
    // counts as a journal.
    const bool axDiagnostic = QFileInfo(file.toLocalFile()).fileName().contains(QLatin1StringView("diagnostic-AX"));
    return DesktopExport::exportedSentence(axDiagnostic ? QStringLiteral("Diagnostic AX") : QStringLiteral("Journal"),
                                           file);
}

InsertionLogContent::Look InsertionLogContent::look(LogLevel level) {
    const QColor green(52, 199, 89);
    const QColor orange(255, 149, 0);
    const QColor red(255, 59, 48);
    switch (level) {
    case LogLevel::success:
        return {QStringLiteral("checkmark.circle.fill"), green, green};
    case LogLevel::warning:
        return {QStringLiteral("exclamationmark.triangle.fill"), orange, orange};
    case LogLevel::error:
        return {QStringLiteral("xmark.octagon.fill"), red, red};
    case LogLevel::info:
        // Leaves the switch for the neutral look below, which also ends the function for a value
        // outside the listed levels.
        break;
    }
    return {QStringLiteral("info.circle"), Palette::secondaryText(), QColor::fromRgbF(1, 1, 1, 0.85f)};
}

bool InsertionLogContent::followsEnd(const std::optional<QUuid>& lastBefore, const std::optional<QUuid>& lastNow) {
    // Comparing ids rather than counts notices a new last entry even if the number of entries is
    // unchanged. The first entry scrolls the list; emptying it does not.
    return lastNow && lastNow != lastBefore;
}

} // namespace orvane
