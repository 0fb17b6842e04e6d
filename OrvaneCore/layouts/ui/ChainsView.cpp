#include "OrvaneCore/layouts/ui/ChainsView.h"

#include "OrvaneCore/favorites/PluginChainStore.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace orvane {

ChainsView::ChainsView(PluginChainStore& chains, QWidget* parent)
    : QWidget(parent), chains_(chains), list_(new QListWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setAttribute(Qt::WA_TranslucentBackground);
    list_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    layout->addWidget(list_);
    connect(&chains_, &PluginChainStore::chainsChanged, this, &ChainsView::refresh);
    refresh();
}

void ChainsView::refresh() {
    list_->clear();
    for (const PluginChain& chain : chains_.chains()) {
        auto* item = new QListWidgetItem(chain.name, list_);
        item->setFlags(Qt::ItemIsEnabled);
    }
}

} // namespace orvane
