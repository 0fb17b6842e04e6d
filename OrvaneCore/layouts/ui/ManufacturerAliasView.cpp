/*
 * Lets the user declare that two manufacturer names mean the same maker. regroup() rebuilds the
 * candidates from the plug-ins, refresh() turns them with the search text and the selection into
 * content_, and confirm() acts on that content_. So regroup() has to run before refresh(), and
 * refresh() before confirm().
 */
#include "OrvaneCore/layouts/ui/ManufacturerAliasView.h"

#include "OrvaneCore/library/PluginLibrary.h"

namespace orvane {

ManufacturerAliasView::ManufacturerAliasView(QString source, PluginLibrary& library, FormatLinkStore& links,
                                             InsertionCenter& journal, QWidget* parent)
    : MatchingCorrectionPanel({.title = ManufacturerAliasContent::title(source),
                               .help = ManufacturerAliasContent::help(),
                               .searchPlaceholder = QStringLiteral("Rechercher un fabricant"),
                               .confirm = QStringLiteral("Même fabricant")},
                              QSize(460, 480), QSize(400, 380), {library, links, journal}, parent),
      source_(std::move(source)) {
    // Runs the virtual regroup() and refresh(), so it belongs in this constructor: from the base
    // one they would not reach this class.
    followLibrary();
}

ManufacturerAliasView* ManufacturerAliasView::openPanel(const QString& source, PluginLibrary& library,
                                                        FormatLinkStore& links, InsertionCenter& journal) {
    return presentOne(new ManufacturerAliasView(source, library, links, journal));
}

void ManufacturerAliasView::regroup() {
    candidates_ = std::make_unique<ManufacturerAliasContent::Candidates>(library().plugins(), source_);
}

void ManufacturerAliasView::refresh() {
    content_ = ManufacturerAliasContent::make(*candidates_, source_, query(), selection());
    QList<Row> rows;
    rows.reserve(content_.shown.size());
    // The name serves as the row's id, so selection() holds a manufacturer name.
    for (const QString& name : content_.shown)
        rows.append({.id = name,
                     .title = name,
                     .trailing = candidates_->hasAudioUnits(name) ? QStringLiteral("AU") : QString()});
    showRows(rows);
    showRefusal(content_.refusal, content_.canConfirm);
}

void ManufacturerAliasView::confirm() {
    // The panel stays open when alias() returns false.
    if (content_.canConfirm &&
        ManufacturerAliasContent::alias(links(), journal(), library(), *candidates_, source_, *selection()))
        close();
}

} // namespace orvane
