#pragma once
// What the simulated Logic's windows show at one moment: the main window's parts, the open menus
// and the dialog, each at its element's frame in screen coordinates, so that what is drawn lies
// where the accessibility tree says. Made by SimulatedLogic::scene(), drawn by its program.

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

    QRectF mainWindow;
    QString title;
    QRectF closeButton;
    QRectF controlBar;
    Control libraryButton;
    QRectF inspector;
    QRectF tracksArea;
    bool tracksFocused = false;
    // Top to bottom, as shown.
    QList<Header> headers;
    std::optional<Strip> strip;
    // The name of the output track, whose strip Logic shows beside the selected one's; empty
    // without one.
    QString outputStrip;
    // Its frame and title while shown.
    std::optional<Control> browser;
    // The open menus, outermost first.
    QList<Menu> menus;
    std::optional<Dialog> dialog;
    bool frontmost = false;

    bool operator==(const LogicScene&) const = default;
};

} // namespace orvane::sim::logic
