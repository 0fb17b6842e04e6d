/*
 * Wraps and elides one text at each whole width from 30 pixels up to its full length, on one and
 * two lines, through both the function and the label.
 */
#include "platform/ui/ElidedLines.h"
#include "platform/ui/ElidedLabel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace orvane::platform;

// However narrow, a cut name or label shows no ellipsis standing alone after a space, and what
// it shows stays within its width.
TEST(ElidedLines, ACutAfterAWordKeepsTheEllipsisOnTheWord) {
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    const QFontMetricsF metrics(font);
    const QString text = "Liquid Reverb 12 (m)";
    ElidedLabel label;
    label.setFont(font);
    label.setText(text);
    int cuts = 0;
    for (int width = 30; width < metrics.horizontalAdvance(text); ++width)
        for (const int lines : {1, 2}) {
            label.setMaximumLines(lines);
            label.resize(width, 40);
            const QStringList wrapped = ElidedLines::of(text, font, width, lines);
            ASSERT_FALSE(wrapped.isEmpty()) << width;
            // Counts the results that lost text.
            cuts += !ElidedLines::whole(wrapped, text);
            for (const QString& line : wrapped + label.lines()) {
                EXPECT_FALSE(line.contains(QStringLiteral(" \u2026"))) << width << ": " << line.toStdString();
                // Half a pixel is allowed for fractional text widths.
                EXPECT_LE(metrics.horizontalAdvance(line), width + 0.5) << width << ": " << line.toStdString();
            }
        }
    // Without a single cut, the ellipsis check above would have passed without testing anything.
    EXPECT_GT(cuts, 0);
}
