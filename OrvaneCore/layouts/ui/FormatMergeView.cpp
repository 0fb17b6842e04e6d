#include "OrvaneCore/layouts/ui/FormatMergeView.h"

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/shell/AppCoordinator.h"

namespace orvane {

namespace {

QPointer<MaintenancePanel>& lastPanel() {
    static QPointer<MaintenancePanel> panel;
    return panel;
}

} // namespace

FormatMergeView::FormatMergeView(PluginFamily source, PluginLibrary& library, FormatLinkStore& links,
                                 InsertionCenter& journal, QWidget* parent)
    : MaintenancePanel({.title = FormatMergeContent::title(source),
                        .help = FormatMergeContent::help(source),
                        .searchPlaceholder = QStringLiteral("Rechercher (nom, fabricant, format)"),
                        .confirm = QStringLiteral("Fusionner")},
                       QSize(560, 520), QSize(480, 420), parent),
      source_(std::move(source)), library_(library), links_(links), journal_(journal) {
    const auto regroup = [this] {
        candidates_ = std::make_unique<FormatMergeContent::Candidates>(library_.plugins(), source_);
        refresh();
    };
    connect(&library_, &PluginLibrary::changed, this, regroup);
    regroup();
}

FormatMergeView* FormatMergeView::openPanel(const PluginFamily& source) {
    return openPanel(source, AppCoordinator::shared().library(), FormatLinkStore::shared(), InsertionCenter::shared());
}

FormatMergeView* FormatMergeView::openPanel(const PluginFamily& source, PluginLibrary& library, FormatLinkStore& links,
                                            InsertionCenter& journal) {
    auto* panel = new FormatMergeView(source, library, links, journal);
    present(lastPanel(), panel);
    return panel;
}

void FormatMergeView::refresh() {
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
    if (content_.canMerge && FormatMergeContent::merge(links_, journal_, library_, source_, *content_.selected))
        close();
}

} // namespace orvane
