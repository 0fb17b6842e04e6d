#pragma once
// The content of the "Éléments masqués" window: the hidden types, manufacturers and plug-ins in
// their sections, each with "Réafficher", and a footer with the summary and "Tout réafficher".
// Rebuilt from the library and the hidden-items store whenever either changes.

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class HiddenItemsStore;
class PluginLibrary;

class HiddenItemsView : public QWidget {
    Q_OBJECT

public:
    HiddenItemsView(PluginLibrary& library, HiddenItemsStore& hidden, QWidget* parent = nullptr);

private:
    void rebuild();

    PluginLibrary& library_;
    HiddenItemsStore& hidden_;
    QWidget* body_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* showAll_ = nullptr;
};

} // namespace orvane
