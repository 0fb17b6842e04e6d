#pragma once
// What a manual launch opens: a plain click (the DAW too when "openDAWOnClick" is on, then the
// edition), both, the DAW alone or the edition alone.

namespace orvane::hub {

enum class LaunchMode { click, both, dawOnly, appOnly };

} // namespace orvane::hub
