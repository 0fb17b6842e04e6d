#pragma once
// What the library screen shows in place of its layout when no family is listed: "Aucun plugin"
// with its symbol, why, and the buttons that lead out. Rebuilt whenever the library changes while
// it is shown; while hidden (most of the time), once it is shown or read again.

#include <QWidget>

class QLabel;
class QHBoxLayout;
class QPushButton;

namespace orvane {

class PluginLibrary;

class LibraryEmptyStateView : public QWidget {
    Q_OBJECT

public:
    explicit LibraryEmptyStateView(PluginLibrary& library, QWidget* parent = nullptr);

    // As the library is now.
    QString description();
    QList<QPushButton*> buttons();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void noteChange();
    void refresh();

    PluginLibrary& library_;
    QLabel* description_;
    QHBoxLayout* actions_;
    QList<QPushButton*> buttons_;
    bool stale_ = true;
};

} // namespace orvane
