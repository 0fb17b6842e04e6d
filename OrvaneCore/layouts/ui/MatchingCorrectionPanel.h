#pragma once
// The frame the format merge and manufacturer alias panels share: the library, the format links
// and the journal they correct the matching with, their candidates made again from the library
// whenever it changes, and one panel of each kind open at a time.

#include "OrvaneCore/layouts/ui/MaintenancePanel.h"

namespace orvane {

class FormatLinkStore;
class InsertionCenter;
class PluginLibrary;

class MatchingCorrectionPanel : public MaintenancePanel {
    Q_OBJECT

public:
    struct Stores {
        PluginLibrary& library;
        FormatLinkStore& links;
        InsertionCenter& journal;
    };

protected:
    MatchingCorrectionPanel(const Texts& texts, QSize size, QSize minimum, const Stores& stores, QWidget* parent);

    // Closes the panel of `panel`'s kind opened before, then shows `panel`.
    template <typename Panel> static Panel* presentOne(Panel* panel) {
        static QPointer<MaintenancePanel> last;
        present(last, panel);
        return panel;
    }

    // Regroups and refreshes now and after every change of the library; a kind calls it once its
    // own members are set.
    void followLibrary();
    // Makes the candidates again from the library's plug-ins.
    virtual void regroup() = 0;

    PluginLibrary& library() const { return stores_.library; }
    FormatLinkStore& links() const { return stores_.links; }
    InsertionCenter& journal() const { return stores_.journal; }

private:
    Stores stores_;
};

} // namespace orvane
