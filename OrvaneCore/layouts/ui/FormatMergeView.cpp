/*
 * Lets the user pick another plug-in family to merge with the one the panel was opened for. The
 * flow runs from regroup(), which builds the candidates, to refresh(), which turns them into rows
 * and a refusal, to confirm(), which attempts the merge. refresh() dereferences the candidates, so
 * regroup() must have run before it.
 */
#include "OrvaneCore/layouts/ui/FormatMergeView.h"

#include "OrvaneCore/library/PluginLibrary.h"

namespace orvane {

FormatMergeView::FormatMergeView(PluginFamily source, PluginLibrary& library, FormatLinkStore& links,
                                 InsertionCenter& journal, QWidget* parent)
    : MatchingCorrectionPanel({.title = FormatMergeContent::title(source),
                               .help = FormatMergeContent::help(source),
                               .searchPlaceholder = QStringLiteral("Rechercher (nom, fabricant, format)"),
                               .confirm = QStringLiteral("Fusionner")},
                              QSize(560, 520), QSize(480, 420), {library, links, journal}, parent),
      source_(std::move(source)) {
    // The base and source_ are already built here; the title and help read `source` before it is
    // moved into source_.
    followLibrary();
}

FormatMergeView* FormatMergeView::openPanel(const PluginFamily& source, PluginLibrary& library, FormatLinkStore& links,
                                            InsertionCenter& journal) {
    return presentOne(new FormatMergeView(source, library, links, journal));
}

void FormatMergeView::regroup() {
    candidates_ = std::make_unique<FormatMergeContent::Candidates>(library().plugins(), source_);
}

void FormatMergeView::refresh() {
    // Kept as a member because confirm() acts on this same result.
    content_ = FormatMergeContent::make(*candidates_, source_, query(), selection());
    QList<Row> rows;
    rows.reserve(content_.shown.size());
    for (const PluginFamily& family : content_.shown)
        rows.append({.id = family.id,
                     .title = family.displayName(),
                     .detail = family.manufacturer,
                     .trailing = FormatMergeContent::formatLabels(family, QStringLiteral(" · ")),
                     .medium = true});
    showRows(rows);
    showRefusal(content_.refusal, content_.canMerge);
}

void FormatMergeView::confirm() {
    // canMerge is tested first, before `selected` is dereferenced. The panel closes only when
    // merge() returns true, so after a failure it stays open.
    if (content_.canMerge && FormatMergeContent::merge(links(), journal(), library(), source_, *content_.selected))
        close();
}

} // namespace orvane
