#pragma once
// The effect-chain screen the library window shows in place of the plug-ins: the chain list
// (filtered by the library's search, with a context menu and the new-chain button) beside the
// editor of the selected chain, or an empty state when there is no chain. It keeps only the
// selected chain's id, in the "selectedChainID" setting.

#include "OrvaneCore/layouts/ui/ChainEditor.h"

#include <QWidget>

class QListView;
class QStackedWidget;
class QToolButton;

namespace orvane {

class ChainEmptyState;

namespace platform {
class UserDefaults;
}

class ChainsView : public QWidget {
    Q_OBJECT

public:
    // The selection is kept in `defaults`.
    ChainsView(ChainEditor::Collaborators collaborators, platform::UserDefaults& defaults, QWidget* parent = nullptr);
    // The shared library, chains, insertion centre, prompter and settings.
    static std::unique_ptr<ChainsView> make(PluginLibrary& library, QWidget* parent = nullptr);
    ~ChainsView() override;

    QListView* chainList() const { return chainList_; }
    QToolButton* newChainButton() const { return newChainButton_; }
    // Present while a chain is selected.
    ChainEditor* editor() const { return editor_; }
    ChainEmptyState* emptyState() const { return emptyState_; }
    bool showsEmptyState() const;
    // The chains the list shows, in its order.
    QList<PluginChain> listedChains() const;
    // The row menu of a listed chain.
    QList<platform::MenuItem> rowMenu(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // The list at 250 points where the right column keeps what it needs beside it; narrower in a
    // narrow window, down to what its header needs.
    void fitList();
    void select(const std::optional<QUuid>& id);
    QWidget* makeList();
    QWidget* makeEmptyState();

    ChainEditor::Collaborators c_;
    platform::UserDefaults& defaults_;
    QWidget* listColumn_ = nullptr;
    class ListModel;
    ListModel* model_ = nullptr;
    QListView* chainList_ = nullptr;
    QToolButton* newChainButton_ = nullptr;
    QStackedWidget* right_ = nullptr;
    ChainEmptyState* emptyState_ = nullptr;
    ChainEditor* editor_ = nullptr;
    bool refreshing_ = false;
};

} // namespace orvane
