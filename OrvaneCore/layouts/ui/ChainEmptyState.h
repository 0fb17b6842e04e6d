#pragma once
// The centred empty state of the chain screens: a symbol, a title, a description and, when the
// screen offers one, a prominent button. Shown without chains and for a chain without effects.
// The description wraps within its width, or within the screen's when that is narrower.

#include <QWidget>

class QLabel;
class QPushButton;

namespace orvane {

class ChainEmptyState : public QWidget {
    Q_OBJECT

public:
    // An empty `buttonTitle` shows no button; `textWidth` is the description's widest.
    ChainEmptyState(const QString& symbol, const QString& title, qreal textWidth, const QString& buttonTitle = {},
                    QWidget* parent = nullptr);

    QLabel* description() const { return description_; }
    void setDescription(const QString& text);
    QPushButton* button() const { return button_; }

private:
    QLabel* description_;
    QPushButton* button_ = nullptr;
};

} // namespace orvane
