#pragma once
// The window Live opens for a plug-in device it loads, titled device + "/" + track and sized from
// the plug-in's name (400 to 800 by 300 to 560 points), drawing a panel with the name.

#include <QWidget>

namespace orvane::sim::live {

class PluginWindow : public QWidget {
    Q_OBJECT

public:
    explicit PluginWindow(const QString& device, QWidget* parent = nullptr);

    static QSize sizeFor(const QString& device);
    void setTrack(const QString& track);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString device_;
};

} // namespace orvane::sim::live
