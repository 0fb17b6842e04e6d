#pragma once
// Live's main window: draws the Set of the last state it was given, laid out by LiveLayout, and
// nothing else (no cursor, clock or animation), so that an unchanged Set draws the same picture.

#include "sim/live/launcher/LiveLayout.h"
#include "sim/live/launcher/LiveState.h"

#include <QWidget>

namespace orvane::sim::live {

class LiveMainWindow : public QWidget {
    Q_OBJECT

public:
    explicit LiveMainWindow(QWidget* parent = nullptr);

    void setState(const LiveState& state);
    const LiveState& state() const { return state_; }
    LiveLayout layout() const { return LiveLayout::of(state_, size()); }

signals:
    // The window moved or changed size: what depends on its frame must follow.
    void frameChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LiveState state_;
};

} // namespace orvane::sim::live
