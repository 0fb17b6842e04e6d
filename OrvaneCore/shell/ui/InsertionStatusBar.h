#pragma once
// The strip along the bottom of the library window: the chain being inserted with its bar and
// "Arrêter", else the running or last insertion, else the hint; "Journal" opens the journal
// window. Redrawn whenever the insertion centre's status or chain progress changes.

#include "OrvaneCore/shell/InsertionStatusBarContent.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvane {

namespace platform {
class ElidedLabel;
}
class InsertionCenter;

class InsertionStatusBar : public QWidget {
    Q_OBJECT

public:
    // `openWindow` opens a window by its identifier.
    InsertionStatusBar(InsertionCenter& center, std::function<void(const QString&)> openWindow,
                       QWidget* parent = nullptr);

    const InsertionStatusBarContent& content() const { return content_; }
    QPushButton& stopButton() const { return *stop_; }
    QPushButton& journalButton() const { return *journal_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    InsertionCenter& center_;
    std::function<void(const QString&)> openWindow_;
    InsertionStatusBarContent content_;
    QProgressBar* chainBar_;
    QProgressBar* spinner_;
    QLabel* symbol_;
    platform::ElidedLabel* text_;
    QPushButton* stop_;
    QPushButton* journal_;
};

} // namespace orvane
