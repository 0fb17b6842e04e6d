#pragma once
// The "Fusionner « … » avec…" panel that a card's menu opens: the other cards of the library to
// search and choose from, the refusal of the chosen pair, and "Fusionner", which links the two
// cards as formats of one plug-in. It follows the library while open.

#include "OrvaneCore/layouts/FormatMergeContent.h"
#include "OrvaneCore/layouts/ui/MatchingCorrectionPanel.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <memory>

namespace orvane {

class FormatMergeView : public MatchingCorrectionPanel {
    Q_OBJECT

public:
    FormatMergeView(PluginFamily source, PluginLibrary& library, FormatLinkStore& links, InsertionCenter& journal,
                    QWidget* parent = nullptr);

    // Closes the merge panel opened before and shows a new one for `source`.
    static FormatMergeView* openPanel(const PluginFamily& source, PluginLibrary& library, FormatLinkStore& links,
                                      InsertionCenter& journal);

    const FormatMergeContent& content() const { return content_; }

protected:
    void regroup() override;
    void refresh() override;
    void confirm() override;

private:
    PluginFamily source_;
    std::unique_ptr<FormatMergeContent::Candidates> candidates_;
    FormatMergeContent content_;
};

} // namespace orvane
