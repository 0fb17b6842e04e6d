#pragma once
// A one-line plain-text label that elides its end when it does not fit, for the status bar, the
// header and the number-pad bar, where texts (plug-in and chain names) can be long.

#include <QWidget>

namespace orvane::platform {

class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // Invalid: the palette's text colour.
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
};

} // namespace orvane::platform
