/*
 * Joins a list of chains on the left to a stack on the right that holds the empty state and, while
 * a chain is selected, its editor. Changes flow one way: a click, a new chain or a menu entry
 * calls select, which stores the id in the settings, and refresh then rebuilds what is shown from
 * the store, the search text and that stored id. Signals from the store and the library lead to
 * refresh as well. List and editor therefore never set each other directly.
 */
#include "OrvaneCore/layouts/ui/ChainsView.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/ChainsContent.h"
#include "OrvaneCore/layouts/ui/ChainEmptyState.h"
#include "OrvaneCore/layouts/ui/ChainRowLabel.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/Prompter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/SymbolIcons.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int listWidth = 250;

} // namespace

// Holds a copy of the filtered chains in display order. Its rows count within that filtered list,
// not within the store.
class ChainsView::ListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A reset makes the view forget its current row and selection, so refresh sets the row again
    // afterwards.
    void reset(const QList<PluginChain>& chains) {
        beginResetModel();
        chains_ = chains;
        endResetModel();
    }
    const QList<PluginChain>& chains() const { return chains_; }
    std::optional<PluginChain> chain(int row) const {
        // An invalid index has row -1 and so yields no chain, which lets callers pass index.row()
        // on unchecked.
        return row >= 0 && row < chains_.size() ? std::optional(chains_[row]) : std::nullopt;
    }
    int rowOf(const QUuid& id) const {
        for (int row = 0; row < chains_.size(); ++row)
            if (chains_[row].id == id)
                return row;
        return -1;
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(chains_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        // The delegate paints from chain() instead; the name is given here for what Qt itself
        // reads from a model, such as finding a row by typing.
        if (role == Qt::DisplayRole && index.row() < chains_.size())
            return chains_[index.row()].name;
        return {};
    }

private:
    QList<PluginChain> chains_;
};

// The list and the empty state must both exist before the first refresh, which uses them without
// null checks.
ChainsView::ChainsView(ChainEditor::Collaborators collaborators, platform::UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), c_(collaborators), defaults_(defaults) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeList());
    auto* line = new QFrame;
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::border().name(QColor::HexArgb)));
    layout->addWidget(line);
    right_ = new QStackedWidget;
    right_->addWidget(makeEmptyState());
    layout->addWidget(right_, 1);

    connect(&c_.store, &PluginChainStore::chainsChanged, this, &ChainsView::refresh);
    connect(&c_.library, &PluginLibrary::changed, this, &ChainsView::refresh);
    refresh();
}

void ChainsView::resizeEvent(QResizeEvent* event) {
    fitList();
    QWidget::resizeEvent(event);
}

void ChainsView::fitList() {
    // What remains after the dividing line and the right column's minimum goes to the list, within
    // its limits. If the right side needs 600 and the header 120, a window of 1000 gives 250, one
    // of 800 gives 199 and one of 650 gives 120. The header's minimum must not exceed listWidth,
    // since std::clamp needs ordered bounds.
    const int left = width() - 1 - right_->minimumSizeHint().width();
    listColumn_->setFixedWidth(std::clamp(left, listColumn_->layout()->minimumSize().width(), listWidth));
}

std::unique_ptr<ChainsView> ChainsView::make(PluginLibrary& library, QWidget* parent) {
    return std::make_unique<ChainsView>(ChainEditor::Collaborators{PluginChainStore::shared(), library,
                                                                   InsertionCenter::shared(),
                                                                   platform::Prompter::shared()},
                                        platform::UserDefaults::standard(), parent);
}

ChainsView::~ChainsView() = default;

QWidget* ChainsView::makeList() {
    auto* column = new QWidget;
    listColumn_ = column;
    column->setObjectName(QStringLiteral("chainColumn"));
    column->setFixedWidth(listWidth);
    QColor surface = Palette::surface();
    surface.setAlphaF(0.5f);
    // The selector names this one widget, so the background does not spread to the label, button
    // and list inside it.
    column->setStyleSheet(QStringLiteral("#chainColumn { background: %1; }").arg(surface.name(QColor::HexArgb)));
    column->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 12, 14, 12);
    auto* title = new QLabel(ChainsContent::title());
    title->setFont(TextStyle(TextStyle::headline).font(QFont::DemiBold));
    header->addWidget(title);
    header->addStretch();
    newChainButton_ = new QToolButton;
    newChainButton_->setAutoRaise(true);
    newChainButton_->setIcon(
        QIcon(platform::SymbolIcons::pixmap(QStringLiteral("plus"), 14, Qt::white, qApp->devicePixelRatio())));
    newChainButton_->setToolTip(ChainsContent::newChainHelp());
    connect(newChainButton_, &QToolButton::clicked, this,
            [this] { ChainsContent::newChain(c_.store, [this](const QUuid& id) { select(id); }); });
    header->addWidget(newChainButton_);
    layout->addLayout(header);

    model_ = new ListModel(this);
    chainList_ = new QListView;
    chainList_->setModel(model_);
    chainList_->setItemDelegate(
        new ChainRowLabel([this](const QModelIndex& index) { return model_->chain(index.row()); }, chainList_));
    chainList_->setSelectionMode(QAbstractItemView::SingleSelection);
    chainList_->setMouseTracking(true);
    chainList_->setFrameShape(QFrame::NoFrame);
    chainList_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    chainList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Connected after setModel, because setting a model gives the view a new selection model and a
    // connection to the earlier one would be lost.
    connect(chainList_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        // refresh moves the current row itself. Without this return such a move would store the
        // selection again and start a second refresh inside the first.
        if (refreshing_)
            return;
        const std::optional<PluginChain> chain = model_->chain(index.row());
        select(chain ? std::optional(chain->id) : std::nullopt);
    });
    connect(chainList_, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = chainList_->indexAt(at);
        if (!index.isValid())
            return;
        // exec returns only once the menu has closed, so a menu on the stack lives long enough.
        QMenu menu;
        platform::MenuAdapter::fill(menu, rowMenu(index.row()));
        menu.exec(chainList_->viewport()->mapToGlobal(at));
    });
    layout->addWidget(chainList_, 1);
    return column;
}

QWidget* ChainsView::makeEmptyState() {
    emptyState_ =
        new ChainEmptyState(QStringLiteral("link"), ChainsContent::emptyTitle(), 460, ChainsContent::newChainHelp());
    // The button exists only for a non-empty title, so newChainHelp() must return some text or
    // this would connect to null.
    connect(emptyState_->button(), &QPushButton::clicked, this,
            [this] { ChainsContent::newChain(c_.store, [this](const QUuid& id) { select(id); }); });
    return emptyState_;
}

bool ChainsView::showsEmptyState() const {
    return right_->currentWidget() == emptyState_;
}

QList<PluginChain> ChainsView::listedChains() const {
    return model_->chains();
}

QList<platform::MenuItem> ChainsView::rowMenu(int row) {
    const std::optional<PluginChain> chain = model_->chain(row);
    if (!chain)
        return {};
    // The insert entry captures the id, not the chain, and fetches the chain when chosen. It thus
    // inserts the current state, and does nothing if the chain has been deleted in the meantime.
    return ChainsContent::rowMenu(
        *chain, c_.store, Orvane::driver()->displayName(),
        [this, id = chain->id] {
            if (const std::optional<PluginChain> current = c_.store.chain(id))
                c_.insertion.insertChain(*current, c_.library);
        },
        [this](const QUuid& id) { select(id); });
}

// The stored id is the only record of the selection, so it has to be written before refresh reads
// it back.
void ChainsView::select(const std::optional<QUuid>& id) {
    ChainsContent::storeSelection(defaults_, id);
    refresh();
}

// Brings list, selection and right side in line with store, search and settings. The selected
// chain is looked up without the search text, so a search that hides it leaves its editor open
// while the list shows no selected row.
void ChainsView::refresh() {
    refreshing_ = true;
    const std::optional<PluginChain> selected = ChainsContent::selectedChain(c_.store, defaults_);
    const QList<PluginChain> listed = ChainsContent::filtered(c_.store.chains(), c_.library.searchText());
    // An unchanged list is left alone, which spares the view a reset and keeps its scroll
    // position.
    if (listed != model_->chains())
        model_->reset(listed);
    const int row = selected ? model_->rowOf(selected->id) : -1;
    if (row >= 0)
        chainList_->setCurrentIndex(model_->index(row));
    else
        chainList_->clearSelection();
    refreshing_ = false;

    emptyState_->setDescription(ChainsContent::emptyDescription(Orvane::driver()->displayName()));
    if (!selected) {
        if (editor_) {
            // removeWidget does not delete the page. Deletion waits for the event loop because
            // this refresh may have begun in one of the editor's own handlers; clearing the
            // pointer keeps editor() from returning a page about to go.
            right_->removeWidget(editor_);
            editor_->deleteLater();
            editor_ = nullptr;
        }
        right_->setCurrentWidget(emptyState_);
        fitList();
        return;
    }
    // An editor for the same chain is kept, so edits that change the store do not replace it while
    // it is in use. Nothing is passed on to it here.
    if (!editor_ || editor_->chainID() != selected->id) {
        if (editor_) {
            right_->removeWidget(editor_);
            editor_->deleteLater();
        }
        editor_ = new ChainEditor(*selected, c_);
        right_->addWidget(editor_);
    }
    right_->setCurrentWidget(editor_);
    // A different page can change the minimum width of the right side, so the list's share is
    // worked out again without waiting for a resize.
    fitList();
}

} // namespace orvane
