#pragma once
// The windows of an edition by identifier, each a single window: opening an open one brings it
// to the front, closing one destroys it so that it starts afresh next time. The scenes register
// the four windows; the coordinator opens them through openWindowAction().

#include "OrvaneCore/shell/AppCoordinator.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace orvane {

class WindowRegistry : public QObject {
    Q_OBJECT

public:
    struct Scene {
        QString id;
        QString title;
        QSize defaultSize;
        std::function<QWidget*()> makeContent; // the window itself, or the content of one
        // The window this one opens beside (WindowPlacement), when that one is open.
        std::optional<QString> besideWindow{};
    };

    explicit WindowRegistry(QObject* parent = nullptr);
    ~WindowRegistry() override;

    void add(Scene scene);
    QStringList ids() const { return order_; }
    std::optional<Scene> scene(const QString& id) const;

    // Opens the window or brings it to the front; null for an unknown identifier.
    QWidget* open(const QString& id);
    // The open window of an identifier, else null.
    QWidget* window(const QString& id) const;
    AppCoordinator::OpenWindowAction openWindowAction();

    // Whether a window of the application (not a panel nor a toast) is on screen.
    static bool hasVisibleWindows();

signals:
    void windowOpened(const QString& id);

private:
    void place(QWidget& window, const std::optional<QString>& besideWindow) const;

    QStringList order_;
    QHash<QString, Scene> scenes_;
    QHash<QString, QPointer<QWidget>> windows_;
};

} // namespace orvane
