#pragma once
// The "« … » : même fabricant que…" panel that a manufacturer's menu in the sidebar opens: the
// library's other manufacturer names to search and choose from, "AU" beside those with Audio
// Units, the refusal of the chosen pair, and "Même fabricant", which files one name under the
// other. It follows the library while open.

#include "OrvaneCore/layouts/ManufacturerAliasContent.h"
#include "OrvaneCore/layouts/ui/MaintenancePanel.h"

#include <memory>

namespace orvane {

class FormatLinkStore;
class InsertionCenter;
class PluginLibrary;

class ManufacturerAliasView : public MaintenancePanel {
    Q_OBJECT

public:
    ManufacturerAliasView(QString source, PluginLibrary& library, FormatLinkStore& links, InsertionCenter& journal,
                          QWidget* parent = nullptr);

    // Closes the alias panel opened before and shows a new one for `source`, on the shared
    // coordinator's library, the shared format links and the shared journal.
    static ManufacturerAliasView* openPanel(const QString& source);
    static ManufacturerAliasView* openPanel(const QString& source, PluginLibrary& library, FormatLinkStore& links,
                                            InsertionCenter& journal);

protected:
    void refresh() override;
    void confirm() override;

private:
    QString source_;
    PluginLibrary& library_;
    FormatLinkStore& links_;
    InsertionCenter& journal_;
    // Made again when the library changes.
    std::unique_ptr<ManufacturerAliasContent::Candidates> candidates_;
    ManufacturerAliasContent content_;
};

} // namespace orvane
