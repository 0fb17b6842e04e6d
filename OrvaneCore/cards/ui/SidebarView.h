#pragma once
// The library window's left column: "Tous les plugins", the favourites with their group tree,
// the chains, the DAW's own devices, the types and the filterable manufacturers, in one scroll
// area. Rows are kept by id and refreshed, at most once per turn of the event loop, whenever
// the model says that something they show changed.

#include "OrvaneCore/cards/SidebarModel.h"

#include "platform/ui/TurnCoalescer.h"

#include <QHash>
#include <QScrollArea>
#include <QUuid>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class FilterRowView;
class GroupTreeRow;
class SourceSwitchRow;

class SidebarView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 220;
    static constexpr int idealColumnWidth = 260;
    static constexpr int maximumColumnWidth = 340;

    SidebarView(PluginLibrary& library, SidebarModel::Collaborators collaborators, QWidget* parent = nullptr);

    SidebarModel& model() const { return *model_; }
    // The ideal width, or more, up to the maximum, where a source switch needs it to read whole
    // beside the scroll bar.
    int idealWidth() const;

    // The rows as shown, in order.
    FilterRowView& allPluginsRow() const { return *allPlugins_; }
    FilterRowView& favoritesRow() const { return *favorites_; }
    FilterRowView& chainsRow() const { return *chains_; }
    QToolButton& newGroupButton() const { return *newGroup_; }
    QList<GroupTreeRow*> groupRows() const;
    QList<SourceSwitchRow*> sourceRows() const;
    QList<FilterRowView*> typeRows() const;
    QList<FilterRowView*> manufacturerRows() const;
    QWidget& sourcesSection() const { return *sources_; }
    QLineEdit& manufacturerField() const { return *manufacturerField_; }

    // Brings every row up to date now.
    void refresh();

    QSize sizeHint() const override;

private:
    void refreshGroups();
    void refreshSources();
    void refreshTypes();
    void refreshManufacturers();
    QWidget* section(const QString& title, QVBoxLayout*& rows, QWidget* beforeRows = nullptr);

    SidebarModel* model_;
    platform::TurnCoalescer* refreshes_ = nullptr;
    FilterRowView* allPlugins_;
    FilterRowView* favorites_;
    QToolButton* newGroup_;
    FilterRowView* chains_;
    QVBoxLayout* groupsLayout_;
    QHash<QUuid, GroupTreeRow*> groupRows_;
    QWidget* sources_;
    QVBoxLayout* sourcesLayout_;
    QHash<QString, SourceSwitchRow*> sourceRows_;
    QVBoxLayout* typesLayout_;
    QHash<int, FilterRowView*> typeRows_;
    QLineEdit* manufacturerField_;
    QVBoxLayout* manufacturersLayout_;
    QHash<QString, FilterRowView*> manufacturerRows_;
};

} // namespace orvane
