#pragma once
// A plain-text label that elides its end when it does not fit, for the status bar, the header and
// the number-pad bar, where texts (plug-in and chain names, hints) can be long. On one line, or
// wrapped at word boundaries onto up to a number of lines, as few as the text needs at the width;
// its tooltip holds the whole text.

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
    // Left and vertically centred unless told.
    void setAlignment(Qt::Alignment alignment);
    // 1 unless told; more, the label is as tall as the lines its width needs.
    void setMaximumLines(int lines);
    // The lines shown at the label's width.
    QStringList lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maximumLines_ > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesAt(int width) const;

    QString text_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    int maximumLines_ = 1;
};

} // namespace orvane::platform
