#pragma once
// What the simulated Logic's windows show at one moment: the main window's parts, the open menus,
// the dialog and the other windows (plug-in windows, a second project, the Mixer, a palette), each at its element's
// frame in screen coordinates, so that what is drawn lies where the accessibility tree says. Made by
// SimulatedLogic::scene(), drawn by its program.

#include "sim/logic/LogicProject.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace orvane::sim::logic {

struct LogicScene {
    // A button, a slot or a check box: `on` for a checked box or a loaded slot.
    struct Control {
        QRectF frame;
        QString text;
        bool on = false;
        bool operator==(const Control&) const = default;
    };

    struct Header {
        int number = 0;
        QString name;
        LogicProject::Kind kind = LogicProject::Kind::audio;
        bool selected = false;
        // Members of a stack sit indented below it.
        bool member = false;
        QRectF frame;
        QRectF radio;
        QRectF mute;
        QRectF solo;
        // Empty but for a stack.
        QRectF triangle;
        bool expanded = false;
        // The regions of its lane; none without a lane (one is drawn where the track could hold one).
        QList<QRectF> regions;
        bool operator==(const Header&) const = default;
    };

    struct Strip {
        QRectF frame;
        QString name;
        LogicProject::Kind kind = LogicProject::Kind::audio;
        // Top to bottom: MIDI FX, instrument and audio FX slots.
        QList<Control> pluginSlots;
        // An audio, aux or output track's input, and its format: `on` when mono.
        std::optional<Control> input;
        std::optional<Control> format;
        bool operator==(const Strip&) const = default;
    };

    struct MenuItem {
        QRectF frame;
        QString title;
        // "⌘Z", "⇧⌘Z"; empty without a shortcut.
        QString shortcut;
        bool enabled = true;
        bool submenu = false;
        // Its submenu is open.
        bool open = false;
        bool operator==(const MenuItem&) const = default;
    };

    struct Menu {
        QRectF frame;
        QList<MenuItem> items;
        bool operator==(const Menu&) const = default;
    };

    struct Dialog {
        QRectF frame;
        QString message;
        // Cancel, then OK (the default button).
        QList<Control> buttons;
        bool operator==(const Dialog&) const = default;
    };

    // A window beside the main one: a plug-in's floating window (Logic's header band, the
    // plug-in's view, for some a footer) or one of Logic's own.
    struct Window {
        // Its number in process (a fake window list's); the program's are the X server's.
        quint32 number = 0;
        QRectF frame;
        QString title;
        // Floats above the others (a utility window), as plug-in windows and palettes do.
        bool utility = false;
        double opacity = 1;
        // The plug-in shown; empty for Logic's own windows.
        QString plugin;
        // Its header is Logic's title bar, not the plug-in's controls (Drum Machine Designer's).
        bool titleBar = false;
        QRectF header;
        QRectF view;
        std::optional<QRectF> footer;
        // Still loading: all black.
        bool black = false;
        bool operator==(const Window&) const = default;
    };

    // The main window's number in process.
    static constexpr quint32 mainWindowNumber = 1;

    QRectF mainWindow;
    // Closed with its close button until Window › Open Main Window.
    bool mainWindowShown = true;
    QString title;
    QRectF closeButton;
    QRectF controlBar;
    Control libraryButton;
    QRectF inspector;
    QRectF tracksArea;
    bool tracksFocused = false;
    // Top to bottom, as shown.
    QList<Header> headers;
    // The Piano Roll below the tracks, `on` while it has the focus.
    Control editor;
    std::optional<Strip> strip;
    // The name of the output track, whose strip Logic shows beside the selected one's; empty
    // without one.
    QString outputStrip;
    // Its frame and title while shown.
    std::optional<Control> browser;
    // The integrated Mixer's frame and strips, left to right, while shown.
    std::optional<QRectF> mixer;
    QList<Strip> mixerStrips;
    // The open menus, outermost first.
    QList<Menu> menus;
    std::optional<Dialog> dialog;
    // Front to back; all above the main window.
    QList<Window> windows;
    bool frontmost = false;

    bool operator==(const LogicScene&) const = default;
};

} // namespace orvane::sim::logic
