/*
 * Builds the French HTML page that tells what a merge kept, replaced and set aside, and writes it
 * into the shared folder. reportHTML puts the page together in one string: the folders read, the
 * totals, any failures, then a card for each conflict, with the minor ones in a folded section.
 * Names, keys, paths and failure texts pass through escapeHTML, and picture links through
 * pathForHTML. Those links are relative to the shared folder, so the page finds its pictures only
 * from there.
 */
#include "OrvaneCore/visuals/VisualMergeEngine.h"

#include "family/French.h"
#include "OrvaneCore/model/FrenchDate.h"
#include "OrvaneCore/visuals/SharedVisuals.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/AtomicFile.h"

#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvane {

namespace {

// Kept inside the page so that it needs no other file but its pictures. The class names must match
// those written by conflictCard and reportRow.
const char* const styleSheet =
    "<style>\n"
    "body{font:15px -apple-system,system-ui,sans-serif;margin:0;background:#f5f5f3;color:#222}"
    "main{max-width:1200px;margin:auto;padding:28px}\n"
    "h1{font-size:26px;margin:0 0 4px}h2{font-size:19px;margin:30px 0 10px}.sub{color:#666;margin-bottom:20px}\n"
    "table{border-collapse:collapse;background:#fff;width:100%}"
    "td,th{padding:7px 12px;border-bottom:1px solid #e4e4e0;text-align:left}"
    "td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}th{background:#ecece8}\n"
    ".c{background:#fff;border:1px solid #ddd;border-radius:10px;padding:14px 16px;margin:16px 0}"
    ".c h3{margin:0 0 2px;font-size:16px}.meta{color:#666;font-size:13px;margin-bottom:10px}\n"
    ".pair{display:grid;grid-template-columns:1fr 1fr;gap:14px}"
    ".side{border:3px solid transparent;border-radius:8px;padding:8px;background:#fafaf8}"
    ".side.win{border-color:#2e7d32}\n"
    ".lab{font-size:13px;margin-bottom:6px}.tag{padding:1px 7px;border-radius:9px;font-size:12px;margin-left:4px}"
    ".keep{background:#2e7d32;color:#fff}.move{background:#ddd;color:#444}\n"
    "img{max-width:100%;max-height:420px;display:block;margin:auto;background:#fff}summary{cursor:pointer}\n"
    "</style>";

// "%.1f" as printf writes it in the C locale, whatever the process locale.
QString oneDecimal(double value) {
    // Rounding can print a value at a limit it lies under: a difference of 3.96 counts as minor in
    // the comparison and reads 4.0 here.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

// Takes seconds since 1970 with a fraction, rounded to the nearest millisecond: 1.5 becomes 1500.
QString displayedDate(double seconds) {
    return FrenchDate::numeric(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000))), false);
}

// A key without a known name stands for itself, so a card always has a title.
QString pluginName(const QString& key, const VisualMergeEngine::Names& names) {
    return names.value(key, key);
}

// The closing div ends the "side" block that conflictCard opened. The link must already be
// percent-encoded, which also keeps a double quote from ending the attribute. One arg call fills
// both places; a second would take the %20 of an encoded link for a place marker.
QString pictureLink(const QString& link) {
    return QStringLiteral("<a href=\"%1\"><img loading=lazy src=\"%1\"></a></div>").arg(link);
}

} // namespace

QString VisualMergeEngine::escapeHTML(const QString& text) {
    QString escaped = text;
    // The ampersand has to go first: done later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    escaped.replace(u'"', QStringLiteral("&quot;"));
    return escaped;
}

// The label is taken as HTML, so callers escape any name they put in it; one label below already
// holds "&lt;", which escaping here would spoil.
QString VisualMergeEngine::reportRow(const QString& label, int count) {
    return QStringLiteral("<tr><td>") + label + QStringLiteral("</td><td class=n>") + QString::number(count) +
           QStringLiteral("</td></tr>");
}

// Encodes each piece on its own so that the slashes stay separators. Empty pieces are dropped, so
// the result has no leading slash and stays relative: "Thumbnails/a b#1.png" becomes
// "Thumbnails/a%20b%231.png".
QString VisualMergeEngine::pathForHTML(const QString& path) {
    QStringList pieces;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts))
        // The URL path characters besides the unreserved ones stay as they are.
        pieces.append(QString::fromLatin1(QUrl::toPercentEncoding(piece, "!$&'()*+,;=:@")));
    return pieces.join(u'/');
}

QString VisualMergeEngine::sizeText(const QSizeF& size) {
    return QString::number(qint64(size.width())) + QStringLiteral("×") + QString::number(qint64(size.height()));
}

// Real conflicts come before minor ones, then names in lower case, compared by character code, so
// "é" sorts after "z". Equal names give false both ways, as a sort needs.
bool VisualMergeEngine::conflictOrder(const Conflict& a, const Conflict& b, const Names& names) {
    if (a.kind != b.kind)
        return a.kind == Kind::real;
    return pluginName(a.key, names).toLower() < pluginName(b.key, names).toLower();
}

QString VisualMergeEngine::conflictCard(const Conflict& conflict, int number, const Names& names) {
    // A set ratio means both pictures had the same size; 0.123 is shown as 12.3 %.
    const QString sizes =
        conflict.pixelRatio
            ? QStringLiteral("même taille, %1 % de pixels différents").arg(oneDecimal(*conflict.pixelRatio * 100))
            : QStringLiteral("tailles différentes");
    // escapedKey gives the file's name on disk, and pathForHTML then encodes that name for a link,
    // so a percent sign in it becomes %25.
    const QString keptLink =
        pathForHTML(QStringLiteral("Thumbnails/") + ThumbnailStore::escapedKey(conflict.key) + QStringLiteral(".png"));
    // Read as relative to the shared folder, like the kept picture's link.
    const QString asideLink = pathForHTML(conflict.setAsidePath);
    // Names and paths are joined with + and not passed through arg, so a "%1" inside one of them
    // stays plain text. The kept copy is the first of the pair. The two closing divs at the end
    // belong to "pair" and to the card itself, since pictureLink closes each side.
    return QStringLiteral("<div class=c><h3>") + QString::number(number) + QStringLiteral(". ") +
           escapeHTML(pluginName(conflict.key, names)) + QStringLiteral("</h3><div class=meta>") +
           escapeHTML(conflict.key) + QStringLiteral(" · ") + sizes + QStringLiteral(" · ") +
           QStringLiteral("écart visuel global %1 %").arg(oneDecimal(conflict.meanDifference)) +
           QStringLiteral("</div><div class=pair>") + QStringLiteral("<div class=\"side win\"><div class=lab><b>") +
           escapeHTML(conflict.keptApp) + QStringLiteral("</b> <span class=\"tag keep\">gardé</span><br>") +
           displayedDate(conflict.keptDate) + QStringLiteral(" · ") + sizeText(conflict.keptSize) +
           QStringLiteral("</div>") + pictureLink(keptLink) + QStringLiteral("<div class=\"side\"><div class=lab><b>") +
           escapeHTML(conflict.setAsideApp) + QStringLiteral("</b> <span class=\"tag move\">") +
           escapeHTML(QStringLiteral("→ ") + conflict.setAsidePath) + QStringLiteral("</span><br>") +
           displayedDate(conflict.setAsideDate) + QStringLiteral(" · ") + sizeText(conflict.setAsideSize) +
           QStringLiteral("</div>") + pictureLink(asideLink) + QStringLiteral("</div></div>");
}

QString VisualMergeEngine::reportHTML(const QList<AppSummary>& summaries, const Names& names, const Result& result,
                                      const QString& appName, const QDateTime& date) {
    // The date comes from the caller, so the title, the heading line and the file name made by
    // writeReport all tell the same moment.
    const QString now = FrenchDate::numeric(date, false);
    QString page = QStringLiteral("<!DOCTYPE html><html lang=\"fr\"><meta charset=\"utf-8\"><title>Fusion des "
                                  "visuels — ") +
                   now + QStringLiteral("</title>\n") + QString::fromUtf8(styleSheet) + QStringLiteral("<main>\n") +
                   QStringLiteral("<h1>Fusion des visuels des apps Orvane</h1>\n<div class=sub>");
    page += now + QStringLiteral(", depuis ") + escapeHTML(appName) + QStringLiteral(". Dossier commun : ") +
            escapeHTML(displayPath(SharedVisuals::rootDirectory())) +
            QStringLiteral(". Les dossiers des apps n'ont pas été modifiés ; rien n'a été supprimé.</div>\n");

    page += QStringLiteral("<h2>Dossiers lus</h2><table><tr><th>App</th><th class=n>Visuels tiers</th><th "
                           "class=n>dont déjà fusionnés</th><th class=n>Natifs (restent dans l'app)</th></tr>");
    for (const AppSummary& summary : summaries)
        page += QStringLiteral("<tr><td>%1</td><td class=n>%2</td><td class=n>%3</td><td class=n>%4</td></tr>")
                    .arg(escapeHTML(summary.appName))
                    .arg(summary.thirdPartyCount)
                    .arg(summary.alreadyMergedCount)
                    .arg(summary.nativeCount);

    page += QStringLiteral("</table><h2>Résultat</h2><table>");
    // One row for each app, with the number of pictures kept from it.
    for (auto it = result.kept.cbegin(); it != result.kept.cend(); ++it)
        page += reportRow(QStringLiteral("Gardés ") + escapeHTML(French::de(it.key())), *it);
    // These two lists serve for counts and for the empty checks; the cards come from the sorted
    // list further down.
    const QList<Conflict> real = result.realConflicts();
    const QList<Conflict> minor = result.minorConflicts();
    page += reportRow(QStringLiteral("dont remplacés par une version plus récente (l'ancienne dans Conflits-fusion/)"),
                      result.replaced);
    page += reportRow(QStringLiteral("Identiques (moins de 1 % de pixels différents, même taille) : un seul gardé"),
                      result.identical);
    page += reportRow(
        QStringLiteral("Même écran (écart visuel &lt; 4 %) : le plus récent gardé, l'autre dans Conflits-fusion/"),
        int(minor.size()));
    page += reportRow(QStringLiteral("Vrais conflits : le plus récent gardé, l'autre dans Conflits-fusion/"),
                      int(real.size()));
    page += QStringLiteral("<tr><th>Visuels de cette fusion dans le dossier commun</th><th class=n>") +
            QString::number(result.keptTotal()) + QStringLiteral("</th></tr></table>");

    if (!result.failures.isEmpty()) {
        page += QStringLiteral("<h2>Échecs (%1)</h2><ul>").arg(result.failures.size());
        for (const QString& failure : result.failures)
            page += QStringLiteral("<li>") + escapeHTML(failure) + QStringLiteral("</li>");
        page += QStringLiteral("</ul>");
    }

    // The result is const, so a copy is sorted. The stable sort leaves conflicts of the same kind
    // and name in the order the run recorded them.
    QList<Conflict> ordered = result.conflicts;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const Conflict& a, const Conflict& b) { return conflictOrder(a, b, names); });
    // The number runs on through both sections: after three real conflicts, the first minor one is
    // number 4.
    int number = 0;
    page += QStringLiteral("<h2>Vrais conflits (%1)</h2>").arg(real.size());
    if (real.isEmpty())
        page += QStringLiteral("<p>Aucun.</p>");
    for (const Conflict& conflict : ordered) {
        if (conflict.kind == Kind::real)
            page += conflictCard(conflict, ++number, names);
    }
    // Folded by default, and left out altogether when there is no minor conflict.
    if (!minor.isEmpty()) {
        page += QStringLiteral("<details><summary><h2 style=\"display:inline\">Même écran, variantes mineures (%1)"
                               "</h2></summary>")
                    .arg(minor.size());
        for (const Conflict& conflict : ordered) {
            if (conflict.kind == Kind::minor)
                page += conflictCard(conflict, ++number, names);
        }
        page += QStringLiteral("</details>");
    }
    page += QStringLiteral("</main></html>");
    return page;
}

// Returns the path only once the file has been written; a failure is thrown as
// platform::FileWriteError, which the caller has to catch.
QString VisualMergeEngine::writeReport(const QList<AppSummary>& summaries, const Names& names, const Result& result,
                                       const QString& appName, const QDateTime& date) {
    // The name ends in local time to the second, without colons: 14:07:09 gives 140709.
    const QString name = QStringLiteral("Rapport-fusion-visuels-") +
                         date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QStringLiteral(".html");
    const QString path = uniqueURL(SharedVisuals::rootDirectory(), name);
    // The whole page is built before create is called, so an exception while building it leaves no
    // file. The bytes are UTF-8, as the page's meta tag declares.
    if (const std::optional<platform::FileWriteError> error =
            platform::AtomicFile::create(path, reportHTML(summaries, names, result, appName, date).toUtf8()))
        throw *error;
    return path;
}

} // namespace orvane
