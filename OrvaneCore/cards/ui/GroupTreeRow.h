#pragma once
// One line of the sidebar's favourite-group tree: the indent of its depth, the disclosure chevron
// (turning in 0.15 s, transparent without sub-groups) and the group's FilterRowView, which drags
// the group, takes drops of groups and plug-ins and carries the group's menu. Reused by the
// sidebar for as long as the group is listed.

#include "OrvaneCore/cards/SidebarModel.h"

#include <QWidget>

class QToolButton;
class QVariantAnimation;

namespace orvane {

class FilterRowView;

class GroupTreeRow : public QWidget {
    Q_OBJECT

public:
    GroupTreeRow(SidebarModel& model, QWidget* parent = nullptr);

    void setLine(const SidebarModel::GroupLine& line);
    const SidebarModel::GroupLine& line() const { return line_; }
    FilterRowView& rowView() const { return *row_; }
    QToolButton& chevron() const { return *chevron_; }
    // The yellow capsule that follows the pointer while the group is dragged.
    QPixmap dragPreview() const;

private:
    void paintChevron(qreal angle);

    SidebarModel& model_;
    SidebarModel::GroupLine line_;
    QWidget* indent_;
    QToolButton* chevron_;
    FilterRowView* row_;
    QVariantAnimation* turn_;
    qreal angle_ = 0;
};

} // namespace orvane
