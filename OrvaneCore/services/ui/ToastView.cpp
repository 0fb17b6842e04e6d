/*
 * Draws the toast as a capsule centred in the widget and as wide as its text, with a symbol or a
 * turning spinner at its left. layout() breaks the message into lines and derives the capsule from
 * them. Both paintEvent() and capsuleOutline(), from which the panel cuts its mask, start from it,
 * so drawing and shape agree. The result is not cached: each call measures the model's present
 * message. The model's signals ask for a repaint, and a timer turns the spinner.
 */
#include "OrvaneCore/services/ui/ToastView.h"

#include "OrvaneCore/services/ToastController.h"
#include "family/French.h"
#include "platform/ui/SymbolIcons.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace orvane {

namespace {

constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 10;
constexpr int iconFrameWidth = 22;
constexpr int spacing = 12;
constexpr int symbolSize = 20;
constexpr int spinnerSize = 16;
constexpr int spinnerSpokes = 12;
constexpr int maximumLines = 2;

// A line cut from the text still ends with the space or separator at which it broke; isSpace()
// holds for both.
QString withoutTrailingSpace(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

ToastView::ToastView(ToastModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 102));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);

    // 1000 / 12 gives 83 ms a step, so a full turn takes about one second.
    spinnerTimer_.setInterval(1000 / spinnerSpokes);
    connect(&spinnerTimer_, &QTimer::timeout, this, [this] {
        spinnerStep_ = (spinnerStep_ + 1) % spinnerSpokes;
        update();
    });
    // A style change may start or stop the spinner as well as alter the drawing; a new message
    // only needs the repaint.
    connect(&model_, &ToastModel::styleChanged, this, [this] {
        updateSpinner();
        update();
    });
    connect(&model_, &ToastModel::messageChanged, this, qOverload<>(&QWidget::update));
}

QFont ToastView::messageFont() {
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

// Lets QTextLayout find where each line starts, then cuts the text at those places. When the text
// needs more than two lines, the second is rebuilt from all that remains and elided to `width`.
QStringList ToastView::messageLines(const QString& message, const QFont& font, int width) {
    QString text = French::tied(message);
    // The pair goes first, or each "\r\n" would become two breaks. QTextLayout breaks at a line
    // separator, not at "\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(text, font);
    QTextOption option;
    // A word wider than the line, such as a long path, is broken inside rather than left to
    // overflow.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
        // The start of a third line is enough to know that the text overflows; the rest need not
        // be laid out.
        if (starts.size() > maximumLines)
            break;
    }
    layout.endLayout();

    QStringList lines;
    for (int i = 0; i < std::min<int>(starts.size(), maximumLines); ++i) {
        // With starts 0, 20 and 41, the first line is characters 0 to 19 and the second 20 to 40.
        // The last line found runs to the end of the text.
        const int end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        lines << withoutTrailingSpace(text.mid(starts[i], end - starts[i]));
    }
    if (starts.size() > maximumLines) {
        QString rest = text.mid(starts[maximumLines - 1]);
        // The remainder is drawn as a single line, so the breaks inside it become spaces before it
        // is measured and cut.
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        lines.last() = QFontMetrics(font).elidedText(rest.simplified(), Qt::ElideRight, width);
    }
    return lines;
}

ToastView::Layout ToastView::layout() const {
    const QFont font = messageFont();
    const QFontMetrics metrics(font);
    // 2 × 16 + 22 + 12 = 66 points go to padding, icon and gap, which leaves 394 for the text in a
    // view 460 wide. A view narrower than that gives a width of 0, not a negative one.
    const int chrome = 2 * horizontalPadding + iconFrameWidth + spacing;
    Layout result;
    result.lines = messageLines(model_.message(), font, std::max(0, width() - chrome));
    int textWidth = 0;
    for (const QString& line : result.lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    // The symbol sets the least height: 20, or 40 with the padding.
    const int contentHeight = std::max<int>(int(result.lines.size()) * metrics.lineSpacing(), symbolSize);
    const QSize capsule(chrome + textWidth, 2 * verticalPadding + contentHeight);
    // A text 200 wide makes a capsule of 266, whose left edge in a view of 460 is at (460 - 266) /
    // 2 = 97.
    result.capsule = QRect(QPoint((width() - capsule.width()) / 2, (height() - capsule.height()) / 2), capsule);
    return result;
}

QRect ToastView::capsuleRect() const {
    return layout().capsule;
}

QPainterPath ToastView::capsuleOutline() const {
    // Half a point inwards, the one-point border covers whole pixels and stays inside the capsule.
    // A radius of half the height makes the ends round.
    const QRectF capsule = QRectF(capsuleRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    QPainterPath outline;
    outline.addRoundedRect(capsule, radius, radius);
    return outline;
}

void ToastView::setOpaque(bool opaque) {
    if (opaque_ == opaque)
        return;
    opaque_ = opaque;
    update();
}

void ToastView::paintEvent(QPaintEvent*) {
    const Layout layout = this->layout();
    const ToastStyle style = model_.style();
    const QColor accent = ToastController::color(style);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPainterPath outline = capsuleOutline();
    painter.fillPath(outline, QColor::fromRgbF(0.1, 0.1, 0.1, opaque_ ? 1 : 0.94));
    QColor border = accent;
    border.setAlphaF(0.45);
    painter.strokePath(outline, QPen(border, 1));

    // The icon's frame is as high as the capsule, so centring in it also centres the icon against
    // two lines of text.
    const QRectF iconFrame(layout.capsule.left() + horizontalPadding, layout.capsule.top(), iconFrameWidth,
                           layout.capsule.height());
    if (style == ToastStyle::running) {
        paintSpinner(painter, iconFrame);
    } else {
        const QPixmap symbol =
            platform::SymbolIcons::pixmap(ToastController::symbolName(style), symbolSize, accent, devicePixelRatioF());
        const QPointF origin = iconFrame.center() - QPointF(symbolSize / 2.0, symbolSize / 2.0);
        painter.drawPixmap(origin, symbol);
    }

    const QFont font = messageFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // QRectF::right() is left plus width, so the text starts 16 + 22 + 12 = 50 after the capsule's
    // left edge.
    const int textLeft = int(iconFrame.right()) + spacing;
    // Half the block's height above the centre is the top of the first line. drawText() takes a
    // baseline, hence the added ascent.
    int baseline =
        layout.capsule.center().y() - int(layout.lines.size()) * metrics.lineSpacing() / 2 + metrics.ascent();
    for (const QString& line : layout.lines) {
        painter.drawText(QPoint(textLeft, baseline), line);
        baseline += metrics.lineSpacing();
    }
}

void ToastView::paintSpinner(QPainter& painter, const QRectF& frame) const {
    painter.save();
    painter.translate(frame.center());
    const qreal outer = spinnerSize / 2.0;
    for (int i = 0; i < spinnerSpokes; ++i) {
        // The brightest spoke leads; the others trail off behind it.
        const int age = (spinnerStep_ - i + spinnerSpokes) % spinnerSpokes;
        QColor color(Qt::white);
        // Opacity falls evenly from 1 to 0.25. At step 3, spoke 3 has age 0, while spoke 4 has (3
        // - 4 + 12) % 12 = 11 and is the faintest; the added 12 keeps the remainder from being
        // negative.
        color.setAlphaF(1.0 - 0.75 * age / (spinnerSpokes - 1));
        painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
        // The quarter turn taken off puts spoke 0 at the top. As y grows downwards, higher spokes
        // follow clockwise.
        const qreal angle = 2 * M_PI * i / spinnerSpokes - M_PI / 2;
        const QPointF direction(qCos(angle), qSin(angle));
        // Each spoke runs from 4 to 8 points from the centre, leaving the middle open.
        painter.drawLine(direction * outer * 0.5, direction * outer);
    }
    painter.restore();
}

void ToastView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateSpinner();
}

void ToastView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateSpinner();
}

// Depends on both the style and the visibility, so it is called when either changes. Qt updates
// isVisible() before it sends the show and hide events, so the test already sees the new state. A
// running style set while the view is hidden starts the timer at the next show.
void ToastView::updateSpinner() {
    if (model_.style() == ToastStyle::running && isVisible())
        spinnerTimer_.start();
    else
        spinnerTimer_.stop();
}

} // namespace orvane
