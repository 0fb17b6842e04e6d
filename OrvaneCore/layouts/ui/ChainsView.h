#pragma once
// The library window's effect-chain screen, reduced for now to the chains' names in display
// order, kept current with the chain store. The chain-screen work completes it.

#include <QWidget>

class QListWidget;

namespace orvane {

class PluginChainStore;

class ChainsView : public QWidget {
    Q_OBJECT

public:
    explicit ChainsView(PluginChainStore& chains, QWidget* parent = nullptr);

    QListWidget& list() const { return *list_; }

private:
    void refresh();

    PluginChainStore& chains_;
    QListWidget* list_;
};

} // namespace orvane
