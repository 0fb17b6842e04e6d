#pragma once
// The "« … » : même fabricant que…" panel that a manufacturer's menu in the sidebar opens: the
// library's other manufacturer names to search and choose from, "AU" beside those with Audio
// Units, the refusal of the chosen pair, and "Même fabricant", which files one name under the
// other. It follows the library while open.

#include "OrvaneCore/layouts/ManufacturerAliasContent.h"
#include "OrvaneCore/layouts/ui/MatchingCorrectionPanel.h"

#include <memory>

namespace orvane {

class ManufacturerAliasView : public MatchingCorrectionPanel {
    Q_OBJECT

public:
    ManufacturerAliasView(QString source, PluginLibrary& library, FormatLinkStore& links, InsertionCenter& journal,
                          QWidget* parent = nullptr);

    // Closes the alias panel opened before and shows a new one for `source`.
    static ManufacturerAliasView* openPanel(const QString& source, PluginLibrary& library, FormatLinkStore& links,
                                            InsertionCenter& journal);

protected:
    void regroup() override;
    void refresh() override;
    void confirm() override;

private:
    QString source_;
    std::unique_ptr<ManufacturerAliasContent::Candidates> candidates_;
    ManufacturerAliasContent content_;
};

} // namespace orvane
