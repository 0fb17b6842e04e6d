#pragma once
// A narrowing of the library that the capture sheet is opened with: the label its heading
// shows and the test of the plug-ins it captures. The library window builds one from its
// filters (PluginLibrary::filterCaption).

#include "OrvaneCore/model/AudioPlugin.h"

#include <QString>
#include <functional>

namespace orvane {

// No operator==: a predicate cannot be compared.
struct CaptureFilter {
    QString label{};
    std::function<bool(const AudioPlugin&)> matches{};
};

} // namespace orvane
