#pragma once
// One tile of the tiles window: the DAW's icon with the edition's as a badge, the DAW's name and
// copy, whether the DAW and the edition are open or capture. A click launches the member; the
// context menu chooses the DAW copy, launches one side, or shows a copy in the file manager.

#include "OrvaneHub/HubModel.h"

#include <QWidget>

namespace orvane::hub {

class TileView : public QWidget {
    Q_OBJECT

public:
    TileView(family::MemberStatus status, HubModel& model, QWidget* parent = nullptr);

    void setStatus(family::MemberStatus status);
    const family::MemberStatus& status() const { return status_; }
    QSize sizeHint() const override;

    static constexpr int minimumTileHeight = 230;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    family::MemberStatus status_;
    HubModel& model_;
    bool hovering_ = false;
    QRect captureRect_; // where the capture label was drawn, for its own help text
    int spinnerAngle_ = 0;
    int spinnerTimer_ = 0;
};

} // namespace orvane::hub
