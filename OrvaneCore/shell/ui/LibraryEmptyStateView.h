#pragma once
// What the library screen shows in place of its layout when no family is listed: "Aucun plugin"
// with its symbol, why, and the buttons that lead out. Rebuilt whenever the library changes.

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

    QString description() const;
    QList<QPushButton*> buttons() const { return buttons_; }

private:
    void refresh();

    PluginLibrary& library_;
    QLabel* description_;
    QHBoxLayout* actions_;
    QList<QPushButton*> buttons_;
};

} // namespace orvane
