#pragma once
// A switch of the sidebar's "Sources" section: the symbol, the title, the number of devices and
// a small switch, the catalogue's explanation as tooltip. A click anywhere flips it.

#include "OrvaneCore/cards/SidebarModel.h"

#include <QWidget>
#include <functional>

namespace orvane {

class SourceSwitchRow : public QWidget {
    Q_OBJECT

public:
    // `toggled` gets the switch's category id (empty for the native devices) and its new value.
    explicit SourceSwitchRow(std::function<void(const QString& categoryID, bool on)> toggled,
                             QWidget* parent = nullptr);

    void setSwitch(const SidebarModel::SourceSwitch& source);
    const SidebarModel::SourceSwitch& source() const { return source_; }

    // As wide as the title needs to read whole.
    QSize sizeHint() const override;
    // The title as drawn, cut when the row is narrower than its size hint.
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static QFont countFont();
    int countWidth() const;
    QRect titleRect() const;

    std::function<void(const QString&, bool)> toggled_;
    SidebarModel::SourceSwitch source_;
};

} // namespace orvane
