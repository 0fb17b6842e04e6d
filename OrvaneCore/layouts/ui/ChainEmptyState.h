#pragma once
// The centred empty state of the chain screens: a symbol, a title, a description and, when the
// screen offers one, a prominent button. Shown without chains and for a chain without effects.

#include <QWidget>

class QLabel;
class QPushButton;

namespace orvane {

class ChainEmptyState : public QWidget {
    Q_OBJECT

public:
    // An empty `buttonTitle` shows no button.
    ChainEmptyState(const QString& symbol, const QString& title, qreal textWidth, const QString& buttonTitle = {},
                    QWidget* parent = nullptr);

    QLabel* description() const { return description_; }
    QPushButton* button() const { return button_; }

private:
    QLabel* description_;
    QPushButton* button_ = nullptr;
};

} // namespace orvane
