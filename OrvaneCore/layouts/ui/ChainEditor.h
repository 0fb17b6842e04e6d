#pragma once
// The right column of the effect-chain screen: one chain's icon menu, name field, duplicate,
// delete and insert buttons, its insertion order (reordered by dragging or by the row buttons)
// and the searchable effects to add. Every edit goes at once to the chain store; the editor
// keeps only its draft name and search, for as long as the screen keeps it for that chain.

#include "OrvaneCore/layouts/ChainEditorContent.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace orvane {

class InsertionCenter;
class PluginChainStore;
class PluginLibrary;

namespace platform {
class Prompter;
}

class ChainEditor : public QWidget {
    Q_OBJECT

public:
    struct Collaborators {
        PluginChainStore& store;
        PluginLibrary& library;
        InsertionCenter& insertion;
        platform::Prompter& prompter;
    };

    ChainEditor(const PluginChain& chain, Collaborators collaborators, QWidget* parent = nullptr);
    ~ChainEditor() override;

    const ChainEditorContent& content() const { return content_; }
    QUuid chainID() const { return content_.chain().id; }

    QToolButton* iconButton() const { return iconButton_; }
    QLineEdit* nameField() const { return nameField_; }
    QPushButton* duplicateButton() const { return duplicateButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* insertButton() const { return insertButton_; }
    QListView* orderList() const { return orderList_; }
    QLineEdit* searchField() const { return searchField_; }
    QListView* candidateList() const { return candidateList_; }
    // The candidates now listed.
    const QList<AudioPlugin>& candidates() const { return candidates_; }

    // Adds the candidate at `row` to the end of the chain.
    void addCandidate(int row);

private:
    void refresh();
    void refreshCandidates();
    void refreshIcon();
    QWidget* makeHeader();
    QWidget* makeOrderColumn();
    QWidget* makeCandidateColumn();

    ChainEditorContent content_;
    Collaborators c_;
    class OrderModel;
    class CandidateModel;
    OrderModel* orderModel_ = nullptr;
    CandidateModel* candidateModel_ = nullptr;
    QList<AudioPlugin> candidates_;
    QToolButton* iconButton_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QPushButton* duplicateButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* insertButton_ = nullptr;
    QStackedWidget* orderStack_ = nullptr;
    QListView* orderList_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QListView* candidateList_ = nullptr;
};

} // namespace orvane
