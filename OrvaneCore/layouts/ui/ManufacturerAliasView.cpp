#include "OrvaneCore/layouts/ui/ManufacturerAliasView.h"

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

ManufacturerAliasView::ManufacturerAliasView(QString source, PluginLibrary& library, FormatLinkStore& links,
                                             InsertionCenter& journal, QWidget* parent)
    : MaintenancePanel({.title = ManufacturerAliasContent::title(source),
                        .help = ManufacturerAliasContent::help(),
                        .searchPlaceholder = QStringLiteral("Rechercher un fabricant"),
                        .confirm = QStringLiteral("Même fabricant")},
                       QSize(460, 480), QSize(400, 380), parent),
      source_(std::move(source)), library_(library), links_(links), journal_(journal) {
    const auto regroup = [this] {
        candidates_ = std::make_unique<ManufacturerAliasContent::Candidates>(library_.plugins(), source_);
        refresh();
    };
    connect(&library_, &PluginLibrary::changed, this, regroup);
    regroup();
}

ManufacturerAliasView* ManufacturerAliasView::openPanel(const QString& source) {
    return openPanel(source, AppCoordinator::shared().library(), FormatLinkStore::shared(), InsertionCenter::shared());
}

ManufacturerAliasView* ManufacturerAliasView::openPanel(const QString& source, PluginLibrary& library,
                                                        FormatLinkStore& links, InsertionCenter& journal) {
    auto* panel = new ManufacturerAliasView(source, library, links, journal);
    present(lastPanel(), panel);
    return panel;
}

void ManufacturerAliasView::refresh() {
    content_ = ManufacturerAliasContent::make(*candidates_, source_, query(), selection());
    QList<Row> rows;
    rows.reserve(content_.shown.size());
    for (const QString& name : content_.shown)
        rows.append({.id = name,
                     .title = name,
                     .trailing = candidates_->hasAudioUnits(name) ? QStringLiteral("AU") : QString()});
    showRows(rows);
    showRefusal(content_.refusal, content_.canConfirm);
}

void ManufacturerAliasView::confirm() {
    if (content_.canConfirm &&
        ManufacturerAliasContent::alias(links_, journal_, library_, *candidates_, source_, *selection()))
        close();
}

} // namespace orvane
