/*
 * Draws the simulated Logic's main window, menus, dialogs and plug-in windows with QPainter, from
 * a LogicScene that already holds the frames, texts and states. The painter only reads the scene:
 * it takes the frames of the controls from there and works out just the decoration around them,
 * such as the transport, faders and knobs. Shapes are laid from back to front, so the order of
 * calls decides what covers what. The small helpers leave their pen, brush and font set on the
 * painter, so each drawing step sets what it needs. The two picture functions run the same
 * painting into an image of their own, with the window's corner moved to the origin.
 */
#include "sim/logic/LogicPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvane::sim::logic {

namespace {

using Kind = LogicProject::Kind;

// The palette shared by the functions below. The names are short, so a parameter or local called
// `window`, `line`, `header` or `text` hides the colour inside its function.
const QColor window(0x26, 0x26, 0x28);
const QColor titleBar(0x1c, 0x1c, 0x1e);
const QColor controlBar(0x2c, 0x2c, 0x2e);
const QColor panel(0x22, 0x22, 0x24);
const QColor line(0x12, 0x12, 0x14);
const QColor header(0x2e, 0x2e, 0x31);
const QColor selectedHeader(0x4a, 0x4d, 0x56);
const QColor text(0xe4, 0xe4, 0xe6);
const QColor dimText(0x9a, 0x9a, 0x9e);
const QColor accent(0x3d, 0x6f, 0xd1);
const QColor slotEmpty(0x1a, 0x1a, 0x1c);

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// Kind gains one. The return after it serves a value outside the enumerators.
QColor colourOf(Kind kind) {
    switch (kind) {
    case Kind::audio:
        return {0x3d, 0x8f, 0xd6};
    case Kind::softwareInstrument:
        return {0x3f, 0xb5, 0x6b};
    case Kind::aux:
        return {0x9a, 0x6f, 0xd6};
    case Kind::output:
        return {0xc9, 0xa3, 0x3f};
    case Kind::stack:
        return {0xd6, 0x73, 0x3d};
    }
    return text;
}

// Sets size and weight together and keeps the rest of the current font. A call without `bold`
// therefore also ends the bold of an earlier call.
void setPixelSize(QPainter& painter, int pixels, bool bold = false) {
    QFont font = painter.font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    painter.setFont(font);
}

// The half-unit inset puts the centre of the one-unit border on pixel centres when the frame has
// whole coordinates, so the line is sharp and stays inside the frame. The default border is an
// invalid QColor, which stands for no border at all. The inset applies then too, so a fill without
// a border is also half a unit smaller on each side.
void rounded(QPainter& painter, const QRectF& frame, double radius, const QColor& fill, const QColor& border = {}) {
    painter.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// Draws one line of text, shortened with an ellipsis to the frame's width. The width is measured
// with the painter's current font, so setPixelSize has to come first; a font set afterwards would
// make the cut wrong.
void label(QPainter& painter, const QRectF& frame, const QString& words, const QColor& colour,
           Qt::Alignment alignment = Qt::AlignVCenter | Qt::AlignLeft) {
    painter.setPen(colour);
    const QString elided = QFontMetricsF(painter.font()).elidedText(words, Qt::ElideRight, frame.width());
    painter.drawText(frame, int(alignment), elided);
}

// Points down or to the right. The size comes from the frame's width alone, its height only
// placing the centre: a 12 by 12 frame gives r = 4, so the right-pointing form runs from 2 left of
// the centre to 3.2 right of it, and from 4 above to 4 below. fillPath uses neither the pen nor
// the brush of the painter.
void triangle(QPainter& painter, const QRectF& frame, bool down, const QColor& colour) {
    const QPointF c = frame.center();
    const double r = frame.width() / 3;
    QPainterPath path;
    if (down) {
        path.moveTo(c + QPointF(-r, -r / 2));
        path.lineTo(c + QPointF(r, -r / 2));
        path.lineTo(c + QPointF(0, r * 0.8));
    } else {
        path.moveTo(c + QPointF(-r / 2, -r));
        path.lineTo(c + QPointF(r * 0.8, 0));
        path.lineTo(c + QPointF(-r / 2, r));
    }
    path.closeSubpath();
    painter.fillPath(path, colour);
}

void paintTitleBar(QPainter& painter, const LogicScene& scene) {
    const QRectF bar(scene.mainWindow.topLeft(), QSizeF(scene.mainWindow.width(), 28));
    painter.fillRect(bar, titleBar);
    const QColor lights[] = {{0xff, 0x5f, 0x57}, {0xfe, 0xbc, 0x2e}, {0x28, 0xc8, 0x40}};
    // The first light takes the scene's close button frame when there is one, so the red disc is
    // drawn where the scene places the button. Without it the lights start 8 from the left edge
    // and, moving by 20, stand at 8, 28 and 48.
    QRectF light =
        scene.closeButton.isEmpty() ? QRectF(bar.topLeft() + QPointF(8, 7), QSizeF(14, 14)) : scene.closeButton;
    for (const QColor& colour : lights) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(light.adjusted(1, 1, -1, -1));
        light.translate(20, 0);
    }
    setPixelSize(painter, 13, true);
    label(painter, bar, scene.title, text, Qt::AlignCenter);
}

void paintControlBar(QPainter& painter, const LogicScene& scene) {
    const QRectF bar = scene.controlBar;
    painter.fillRect(bar, controlBar);
    painter.fillRect(QRectF(bar.bottomLeft() - QPointF(0, 1), QSizeF(bar.width(), 1)), line);
    // The Library button: books on a shelf.
    const QRectF library = scene.libraryButton.frame;
    rounded(painter, library, 5, scene.libraryButton.on ? accent : QColor(0x3a, 0x3a, 0x3d));
    for (int book = 0; book < 3; ++book)
        painter.fillRect(QRectF(library.left() + 8 + book * 4.5, library.top() + 8, 3, library.height() - 16), text);
    // The transport and the display, at the middle, as Logic draws them.
    const QPointF middle = bar.center();
    const QRectF display(middle.x() - 170, bar.top() + 8, 340, bar.height() - 16);
    // Room for four buttons at a step of 34, then 12 more. Each button is 28 wide, so the last one
    // ends 18 before the display.
    double x = display.left() - 4 * 34 - 12;
    for (int button = 0; button < 4; ++button, x += 34) {
        const QRectF frame(x, display.top() + 4, 28, display.height() - 8);
        rounded(painter, frame, 4, QColor(0x3a, 0x3a, 0x3d));
        const QRectF glyph = frame.adjusted(8, 6, -8, -6);
        painter.setPen(Qt::NoPen);
        // The glyphs from left to right: a bar with a triangle, a triangle, a square and a red
        // disc. They are fixed drawings, as are the position and tempo texts of the display; none
        // of them follows the scene.
        if (button == 0) {
            triangle(painter, glyph.translated(-3, 0), false, text);
            painter.fillRect(QRectF(glyph.left() - 2, glyph.top() + 1, 2, glyph.height() - 2), text);
        } else if (button == 1) {
            triangle(painter, glyph.adjusted(-1, -1, 1, 1), false, text);
        } else if (button == 2) {
            painter.fillRect(glyph.adjusted(1, 1, -1, -1), text);
        } else {
            painter.setBrush(QColor(0xe5, 0x45, 0x45));
            painter.drawEllipse(glyph.adjusted(0, 0, 0, 0));
        }
    }
    rounded(painter, display, 6, QColor(0x10, 0x10, 0x12), QColor(0x3a, 0x3a, 0x3d));
    setPixelSize(painter, 20, true);
    label(painter, display.adjusted(16, 0, 0, 0), QStringLiteral("1   1   1      1"), QColor(0xd8, 0xd8, 0xdc));
    label(painter, display.adjusted(0, 0, -16, 0), QStringLiteral("120   4/4"), QColor(0xd8, 0xd8, 0xdc),
          Qt::AlignVCenter | Qt::AlignRight);
}

// The lower part every strip has: its fader and meter, and its name in its track's colour. On a
// strip too short for the whole fader below its controls (`controlsBottom`, the lowest one's
// edge), as the Mixer's are, a short fader at the same height on every such strip.
void paintFaderAndName(QPainter& painter, const QRectF& strip, const QString& name, Kind kind,
                       double controlsBottom = -1e9) {
    // The full fader starts 260 above the strip's bottom and needs 30 free below the controls,
    // where the "0,0" text goes. With the bottom at 700 and controls down to 300, top is 440 and
    // the fader is 200 high. With the bottom at 400 and controls down to 200, 140 is too high up,
    // so top becomes 280 and the height 60. The default of controlsBottom is so low that the full
    // fader is kept.
    double top = strip.bottom() - 260;
    if (top < controlsBottom + 30)
        top = std::max(strip.bottom() - 120, controlsBottom + 30);
    // The fader ends 60 above the strip's bottom, which leaves room for the name plate. When the
    // controls reach so low that less than 20 would remain, the height stays at 20 rather than
    // turning negative.
    const QRectF fader(strip.center().x() - 3, top, 6, std::max(20.0, strip.bottom() - 60 - top));
    rounded(painter, fader, 3, QColor(0x14, 0x14, 0x16));
    rounded(painter, QRectF(fader.right() + 14, fader.top(), 5, fader.height()), 2, QColor(0x14, 0x14, 0x16));
    rounded(painter, QRectF(fader.center().x() - 14, fader.top() + fader.height() * 0.3, 28, 14), 3,
            QColor(0xb8, 0xb8, 0xbc));
    setPixelSize(painter, 11);
    label(painter, QRectF(strip.left(), fader.top() - 24, strip.width(), 18), QStringLiteral("0,0"), text,
          Qt::AlignCenter);
    const QRectF plate(strip.left() + 4, strip.bottom() - 28, strip.width() - 8, 22);
    rounded(painter, plate, 3, colourOf(kind).darker(140));
    setPixelSize(painter, 12, true);
    label(painter, plate.adjusted(4, 0, -4, 0), name, text, Qt::AlignCenter);
}

void paintStrip(QPainter& painter, const LogicScene::Strip& strip) {
    rounded(painter, strip.frame, 6, QColor(0x2c, 0x2c, 0x2f), line);
    // The EQ's thumbnail at the top.
    const QRectF eq(strip.frame.left() + 5, strip.frame.top() + 8, strip.frame.width() - 10, 40);
    rounded(painter, eq, 3, QColor(0x14, 0x14, 0x16));
    painter.setPen(QPen(QColor(0x5f, 0xa8, 0xe8), 1.2));
    painter.drawLine(QPointF(eq.left() + 4, eq.center().y()), QPointF(eq.right() - 4, eq.center().y()));
    setPixelSize(painter, 11);
    for (const LogicScene::Control& slot : strip.pluginSlots) {
        if (slot.on) {
            rounded(painter, slot.frame, 3, QColor(0x3a, 0x5c, 0x9c));
            // The 14 on the left keeps the name clear of the power ring, which takes up 3 to 11
            // from the slot's edge.
            label(painter, slot.frame.adjusted(14, 0, -4, 0), slot.text, text, Qt::AlignCenter);
            // The power button at its left.
            painter.setPen(QPen(QColor(0x9f, 0xc4, 0xff), 1.4));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(slot.frame.left() + 3, slot.frame.center().y() - 4, 8, 8));
        } else {
            rounded(painter, slot.frame, 3, slotEmpty, QColor(0x3a, 0x3a, 0x3d));
        }
    }
    if (strip.input) {
        rounded(painter, strip.input->frame, 3, QColor(0x3a, 0x3a, 0x3d));
        // Logic's description of the slot is lower case; its label is not.
        QString input = strip.input->text;
        // The test for an empty text has to come first, since input[0] needs a character to exist.
        if (!input.isEmpty())
            input[0] = input[0].toUpper();
        label(painter, strip.input->frame.adjusted(4, 0, -4, 0), input, text, Qt::AlignCenter);
    }
    if (strip.format) {
        // One ring for mono, two for stereo.
        const QRectF box = strip.format->frame;
        rounded(painter, box, 3, QColor(0x3a, 0x3a, 0x3d));
        painter.setPen(QPen(text, 1.2));
        painter.setBrush(Qt::NoBrush);
        // A quarter of the shorter side, so the rings fit in the box. In a 20 by 16 box r is 4,
        // and the two stereo rings have their centres 4 apart, hence they overlap.
        const double r = std::min(box.width(), box.height()) / 4;
        if (strip.format->on) {
            painter.drawEllipse(box.center(), r, r);
        } else {
            painter.drawEllipse(box.center() - QPointF(r / 2, 0), r, r);
            painter.drawEllipse(box.center() + QPointF(r / 2, 0), r, r);
        }
    }
    // Finds the lowest edge among the slots and the input, starting from the strip's top so that a
    // strip with neither still has a value. The format button is not counted, so it does not move
    // the fader.
    double controlsBottom = strip.frame.top();
    for (const LogicScene::Control& slot : strip.pluginSlots)
        controlsBottom = std::max(controlsBottom, slot.frame.bottom());
    if (strip.input)
        controlsBottom = std::max(controlsBottom, strip.input->frame.bottom());
    paintFaderAndName(painter, strip.frame, strip.name, strip.kind, controlsBottom);
}

void paintHeader(QPainter& painter, const LogicScene::Header& track) {
    rounded(painter, track.frame, 3, track.selected ? selectedHeader : header, line);
    const QColor colour = colourOf(track.kind);
    painter.fillRect(QRectF(track.frame.topLeft() + QPointF(1, 1), QSizeF(4, track.frame.height() - 2)), colour);
    setPixelSize(painter, 11);
    label(painter, track.radio, QString::number(track.number), track.selected ? text : dimText, Qt::AlignCenter);
    // An empty frame means that the track has no triangle. An expanded one points down, a closed
    // one to the right.
    if (!track.triangle.isEmpty())
        triangle(painter, track.triangle, track.expanded, text);
    // The name starts at the mute button's left edge, so it lines up with the M and S below it,
    // and stops 8 before the header's right edge.
    const QRectF name(track.mute.left(), track.frame.top() + 4, track.frame.right() - track.mute.left() - 8, 18);
    setPixelSize(painter, 13, track.selected);
    label(painter, name, track.name, text);
    setPixelSize(painter, 10, true);
    const struct {
        QRectF frame;
        const char* letter;
    } toggles[] = {{track.mute, "M"}, {track.solo, "S"}};
    for (const auto& toggle : toggles) {
        rounded(painter, toggle.frame, 3, QColor(0x44, 0x44, 0x48));
        label(painter, toggle.frame, QString::fromLatin1(toggle.letter), text, Qt::AlignCenter);
    }
}

void paintTracks(QPainter& painter, const LogicScene& scene, double right) {
    const QRectF area = scene.tracksArea;
    // The header column ends 274 from the area's left edge. `right` is given by the caller because
    // the workspace stops at the Browser when one is shown.
    const double headersRight = area.left() + 8 + 260 + 6;
    painter.fillRect(QRectF(area.left(), area.top(), headersRight - area.left(), area.height()), panel);
    // The workspace: bars every 80 pt, and a region on each track that can hold one.
    const QRectF workspace(headersRight, area.top(), right - headersRight, area.height());
    painter.fillRect(workspace, QColor(0x1e, 0x1e, 0x20));
    setPixelSize(painter, 10);
    for (int bar = 0; headersRight + 8 + bar * 80 < right; ++bar) {
        const double x = headersRight + 8 + bar * 80;
        painter.fillRect(QRectF(x, area.top(), 1, area.height()), QColor(0x2a, 0x2a, 0x2d));
        label(painter, QRectF(x + 3, area.top(), 30, 8), QString::number(bar + 1), dimText);
    }
    for (const LogicScene::Header& track : scene.headers) {
        const QRectF row(headersRight, track.frame.top(), workspace.width(), track.frame.height());
        if (track.selected)
            painter.fillRect(row, QColor(0x2a, 0x2b, 0x30));
        // Comes after the selection's background, so a selected output or aux row is still lit
        // although it gets no region. Regions given by the scene are drawn for these kinds too.
        if (track.regions.isEmpty() && (track.kind == Kind::output || track.kind == Kind::aux))
            continue;
        // Regions the scene does not give are derived from the track number, so the same project
        // gives the same picture. Track 3 gets 2 + 3 % 4 = 5 bars and starts one bar in, with a
        // width of 80 * 5 - 2 = 398; a stack gets 8 bars.
        const double bars = track.kind == Kind::stack ? 8 : 2 + track.number % 4;
        const QList<QRectF> regions = !track.regions.isEmpty()
                                          ? track.regions
                                          : QList<QRectF>{QRectF(headersRight + 8 + 80 * (track.number % 2),
                                                                 row.top() + 3, 80 * bars - 2, row.height() - 6)};
        const QColor colour = colourOf(track.kind);
        for (const QRectF& region : regions) {
            rounded(painter, region, 4, colour.darker(230), colour.darker(130));
            label(painter, region.adjusted(6, 2, -6, 0), track.name, colour.lighter(140), Qt::AlignTop | Qt::AlignLeft);
        }
    }
    // A second pass over the tracks, so the headers lie on top of whatever the first one drew.
    for (const LogicScene::Header& track : scene.headers)
        paintHeader(painter, track);
    // Focus shows only while the application is in front, here and for the editor below.
    if (scene.tracksFocused && scene.frontmost)
        painter.fillRect(QRectF(area.left(), area.top(), headersRight - area.left(), 2), accent);
    // The Piano Roll below, its top edge lit while it has the focus.
    const QRectF editor = scene.editor.frame;
    if (!editor.isEmpty()) {
        painter.fillRect(editor, panel);
        painter.fillRect(QRectF(editor.topLeft(), QSizeF(editor.width(), scene.editor.on && scene.frontmost ? 2 : 1)),
                         scene.editor.on && scene.frontmost ? accent : line);
        setPixelSize(painter, 11, true);
        label(painter, editor.adjusted(10, 6, -10, 0), scene.editor.text, dimText, Qt::AlignTop | Qt::AlignLeft);
    }
}

void paintBrowser(QPainter& painter, const LogicScene::Control& browser) {
    painter.fillRect(browser.frame, panel);
    painter.fillRect(QRectF(browser.frame.topLeft(), QSizeF(1, browser.frame.height())), line);
    setPixelSize(painter, 13, true);
    label(painter, QRectF(browser.frame.topLeft() + QPointF(14, 8), QSizeF(browser.frame.width() - 28, 20)),
          browser.text, text);
    rounded(painter, QRectF(browser.frame.topLeft() + QPointF(12, 36), QSizeF(browser.frame.width() - 24, 24)), 6,
            QColor(0x33, 0x33, 0x36));
    // Placeholder rows, not read from the scene. They are a fixed dozen at a step of 28, so the
    // last one ends 404 below the Browser's top whatever its height.
    for (int row = 0; row < 12; ++row)
        rounded(painter,
                QRectF(browser.frame.left() + 14, browser.frame.top() + 76 + row * 28, browser.frame.width() - 28, 20),
                3, QColor(0x2a, 0x2a, 0x2d));
}

} // namespace

// The background, the bars and the inspector come first, then the tracks, the Mixer over them and
// the Browser last. Menus, dialogs and plug-in windows are not part of it and have their own
// functions.
void LogicPainter::paintMainWindow(QPainter& painter, const LogicScene& scene) {
    painter.fillRect(scene.mainWindow, window);
    paintTitleBar(painter, scene);
    paintControlBar(painter, scene);
    painter.fillRect(scene.inspector, panel);
    painter.fillRect(QRectF(scene.inspector.topRight() - QPointF(1, 0), QSizeF(1, scene.inspector.height())), line);
    if (scene.strip) {
        paintStrip(painter, *scene.strip);
        // The output's strip beside it, where the inspector has room.
        const QRectF output = scene.strip->frame.translated(scene.strip->frame.width() + 8, 0);
        if (!scene.outputStrip.isEmpty() && output.right() < scene.inspector.right()) {
            rounded(painter, output, 6, QColor(0x2c, 0x2c, 0x2f), line);
            paintFaderAndName(painter, output, scene.outputStrip, Kind::output);
        }
    }
    // Where the tracks and the Mixer stop: the Browser's left edge, or just past the window when
    // there is no Browser.
    const double right = scene.browser ? scene.browser->frame.left() : scene.mainWindow.right() + 1;
    paintTracks(painter, scene, right);
    if (scene.mixer) {
        painter.fillRect(*scene.mixer, panel);
        painter.fillRect(QRectF(scene.mixer->topLeft(), QSizeF(scene.mixer->width(), 1)), line);
        // Strips may run past the visible width, so they are clipped to the Mixer and to `right`.
        // The restore afterwards matters: without it the Browser, painted next, would be cut by
        // the same clip.
        painter.save();
        painter.setClipRect(
            scene.mixer->intersected(QRectF(scene.mixer->topLeft(), QPointF(right, scene.mixer->bottom()))));
        for (const LogicScene::Strip& strip : scene.mixerStrips)
            paintStrip(painter, strip);
        painter.restore();
    }
    if (scene.browser)
        paintBrowser(painter, *scene.browser);
}

void LogicPainter::paintMenu(QPainter& painter, const LogicScene::Menu& menu) {
    painter.fillRect(menu.frame, QColor(0x2a, 0x2a, 0x2c));
    painter.setPen(QPen(QColor(0x50, 0x50, 0x54), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(menu.frame.adjusted(0.5, 0.5, -0.5, -0.5));
    setPixelSize(painter, 13);
    for (const LogicScene::MenuItem& item : menu.items) {
        const QRectF row = item.frame.adjusted(5, 0, -5, 0);
        if (item.open)
            rounded(painter, row, 4, accent);
        const QColor colour = item.enabled ? text : QColor(0x6a, 0x6a, 0x6e);
        // The 60 kept free on the right is for the shortcut or the submenu's triangle; a longer
        // title is shortened before it. A disabled item has its title, shortcut and triangle in
        // the same grey.
        label(painter, row.adjusted(12, 0, -60, 0), item.title, colour);
        if (!item.shortcut.isEmpty())
            label(painter, row.adjusted(0, 0, -10, 0), item.shortcut, item.enabled ? dimText : colour,
                  Qt::AlignVCenter | Qt::AlignRight);
        if (item.submenu)
            triangle(painter, QRectF(row.right() - 20, row.center().y() - 6, 12, 12), false, colour);
    }
}

void LogicPainter::paintDialog(QPainter& painter, const LogicScene::Dialog& dialog) {
    painter.fillRect(dialog.frame, QColor(0x32, 0x32, 0x35));
    painter.setPen(QPen(QColor(0x55, 0x55, 0x59), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(dialog.frame.adjusted(0.5, 0.5, -0.5, -0.5));
    setPixelSize(painter, 13);
    painter.setPen(text);
    // Drawn directly and not through label, which would cut the message to one line. The bottom 60
    // are left out of the text's frame for the buttons.
    painter.drawText(dialog.frame.adjusted(24, 24, -24, -60), int(Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap),
                     dialog.message);
    for (const LogicScene::Control& button : dialog.buttons) {
        rounded(painter, button.frame, 6, button.on ? accent : QColor(0x55, 0x55, 0x59));
        label(painter, button.frame, button.text, text, Qt::AlignCenter);
    }
}

// The name alone decides the hue, while saturation and value are fixed, so a plug-in has the same
// colour in each run. The arithmetic is unsigned and wraps on overflow by definition, and the cast
// to quint8 gives the same result whether char is signed or not. The remainder by 360 keeps the
// hue in 0 to 359.
QColor LogicPainter::viewColour(const QString& plugin) {
    // A hash of the name's UTF-8 that does not change between runs (qHash is seeded).
    quint32 hash = 2166136261u;
    for (const char byte : plugin.toUtf8())
        hash = (hash ^ quint8(byte)) * 16777619u;
    return QColor::fromHsv(int(hash % 360), 150, 200);
}

// Three forms share this: a black window is one fill and nothing else, a window without a plug-in
// stops after its title, and a plug-in window goes on to its view and footer. The plug-in's header
// comes from the scene, while the bar of Logic's own windows is 28 high, measured here.
void LogicPainter::paintWindow(QPainter& painter, const LogicScene::Window& shown) {
    if (shown.black) {
        painter.fillRect(shown.frame, Qt::black);
        return;
    }
    painter.fillRect(shown.frame, window);
    if (shown.plugin.isEmpty() || shown.titleBar) {
        // One of Logic's own, or a plug-in under Logic's title bar: its title across the top.
        const QRectF bar =
            shown.plugin.isEmpty() ? QRectF(shown.frame.topLeft(), QSizeF(shown.frame.width(), 28)) : shown.header;
        painter.fillRect(bar, titleBar);
        setPixelSize(painter, 13, true);
        label(painter, bar, shown.title, text, Qt::AlignCenter);
        if (shown.plugin.isEmpty())
            return;
    } else {
        // Logic's controls above the plug-in: the setting menu, compare, copy and paste, view size.
        painter.fillRect(shown.header, controlBar);
        painter.fillRect(QRectF(shown.header.bottomLeft() - QPointF(0, 1), QSizeF(shown.header.width(), 1)), line);
        setPixelSize(painter, 12);
        const char* controls[] = {"Manuel", "Comparer", "Copier", "Coller", "100 %"};
        double x = shown.header.left() + 10;
        for (const char* control : controls) {
            const QRectF button(x, shown.header.top() + 9, 74, 22);
            rounded(painter, button, 4, header);
            label(painter, button, QString::fromUtf8(control), dimText, Qt::AlignCenter);
            x += 82;
        }
    }
    const QColor colour = viewColour(shown.plugin);
    painter.fillRect(shown.view, colour);
    setPixelSize(painter, 22, true);
    // The intersection limits the name to the top 50 of the view: the frame starts 16 down, so 34
    // remain for the text, centred in them. The huge width only keeps the intersection from
    // narrowing the frame.
    label(painter, shown.view.adjusted(20, 16, -20, 0).intersected(QRectF(shown.view.topLeft(), QSizeF(1e6, 50))),
          shown.plugin, colour.lightness() > 140 ? QColor(0x14, 0x14, 0x16) : text);
    // A row of knobs across the middle of the view.
    const double radius = std::min(26.0, shown.view.width() / 14);
    const double y = shown.view.center().y() + 10;
    for (int knob = 0; knob < 5; ++knob) {
        const QPointF centre(shown.view.left() + shown.view.width() * (knob + 1) / 6, y);
        painter.setPen(QPen(colour.darker(160), 3));
        painter.setBrush(colour.darker(125));
        painter.drawEllipse(centre, radius, radius);
        painter.drawLine(centre, centre + QPointF(0, -radius * 0.8));
    }
    if (shown.footer) {
        painter.fillRect(*shown.footer, controlBar);
        setPixelSize(painter, 11);
        label(painter, shown.footer->adjusted(10, 0, -10, 0), shown.plugin, dimText);
    }
}

// A new QImage has uninitialised pixels; it is paintWindow's first fill, over the whole frame in
// both its black and normal forms, that gives them a value. A paintWindow that left part of the
// frame bare would show garbage here.
QImage LogicPainter::picture(const LogicScene::Window& shown) {
    QImage image(shown.frame.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scene coordinates are kept while painting: for a frame at (300, 200), the point (310, 215)
    // lands on pixel (10, 15).
    painter.translate(-shown.frame.topLeft());
    paintWindow(painter, shown);
    return image;
}

// Relies in the same way on paintMainWindow filling the whole window first. Only what that
// function draws is in the picture, so an open menu or dialog is missing from it.
QImage LogicPainter::mainWindowPicture(const LogicScene& scene) {
    QImage image(scene.mainWindow.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-scene.mainWindow.topLeft());
    paintMainWindow(painter, scene);
    return image;
}

// A ring of radius 16 around a dot of radius 3, both centred on the point. The ring is not filled,
// so what lies between the two stays visible. The point is in the painter's current coordinates,
// and pen and brush are left changed.
void LogicPainter::paintMark(QPainter& painter, QPointF point) {
    const QColor ring(0xff, 0x9f, 0x0a);
    painter.setPen(QPen(ring, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(point, 16, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    painter.drawEllipse(point, 3, 3);
}

} // namespace orvane::sim::logic
