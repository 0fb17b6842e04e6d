#pragma once
// Small accessibility trees written by hand for the driver's walks, in an application of the
// test's own beside the driver fixture's surroundings, with a driver whose journal is kept.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/InputSynth.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LazyLogicDriver.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <QRectF>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane::logic::testing {

class LogicTreeFixture : public LogicDriverFixture {
public:
    using Attributes = std::vector<std::pair<const char*, QString>>;
    using NodePtr = std::shared_ptr<platform::ax::Node>;

    LogicTreeFixture() : app(platform::ax::Application::make(pid, clock)) { accessibility.addApplication(app); }

    // A node under `parent` (the application's root when none), with its texts and its frame.
    NodePtr add(const char* role, const Attributes& attributes = {}, std::optional<QRectF> frame = {},
                const NodePtr& parent = {}) {
        auto node = (parent ? parent : app->root())->addChild(platform::ax::Node::make(QString::fromLatin1(role)));
        for (const auto& [name, value] : attributes)
            node->set(QString::fromLatin1(name), value);
        if (frame)
            node->set("AXPosition", platform::ax::Value::point(frame->topLeft()))
                .set("AXSize", platform::ax::Value::size(frame->size()));
        return node;
    }
    // A standard window listed in the application's AXWindows, in the order they are made.
    NodePtr window(const QString& title, QRectF frame = {0, 0, 1600, 1000}, const char* subrole = "AXStandardWindow") {
        auto made = add("AXWindow", {{"AXTitle", title}, {"AXSubrole", QString::fromLatin1(subrole)}}, frame);
        windows.push_back(made);
        platform::ax::Value::List list;
        for (const NodePtr& each : windows)
            list.push_back(each->element());
        app->root()->set("AXWindows", platform::ax::Value(std::move(list)));
        return made;
    }
    // A track header row: radio button, named text field, check box.
    NodePtr header(const NodePtr& parent, const QString& name, QRectF frame, bool selected = false) {
        auto row = add("AXLayoutItem", {{"AXDescription", QStringLiteral("Piste ") + name}}, frame, parent);
        add("AXRadioButton", {{"AXValue", selected ? QStringLiteral("1") : QStringLiteral("0")}}, {}, row);
        add("AXTextField", {{"AXDescription", name}}, {}, row);
        add("AXCheckBox", {{"AXDescription", QStringLiteral("Muet")}}, {}, row);
        return row;
    }
    // A strip with an empty slot button and, when given, a loaded plug-in's group, worded in French.
    NodePtr strip(const NodePtr& parent, const QString& name, QRectF frame, const QString& plugin = {},
                  const QString& help = {}) {
        auto made = add("AXLayoutItem", {{"AXDescription", name}}, frame, parent);
        if (!help.isEmpty())
            made->set("AXHelp", help);
        double y = frame.top() + 40;
        if (!plugin.isEmpty()) {
            auto group = add("AXGroup", {{"AXDescription", plugin}}, QRectF(frame.left() + 5, y, 100, 20), made);
            add("AXCheckBox", {{"AXDescription", QStringLiteral("Inactif")}}, {}, group);
            add("AXButton", {{"AXDescription", QStringLiteral("Ouvrir")}}, {}, group);
            add("AXButton", {{"AXDescription", QStringLiteral("Liste")}}, {}, group);
            y += 22;
        }
        add("AXButton", {{"AXDescription", QStringLiteral("Module audio")}}, QRectF(frame.left() + 5, y, 100, 20),
            made);
        return made;
    }
    static AXNode ax(const NodePtr& node) { return AXNode(node->element()); }

    std::shared_ptr<platform::ax::Application> app;
    std::vector<NodePtr> windows;
    platform::InputSynth input{clock};
    QStringList journal;

    LazyLogicDriver driver{pid, journal,
                           [this] { return LogicServices{defaults, queue, clock, workspace, paths, prompter, input}; }};
};

} // namespace orvane::logic::testing
