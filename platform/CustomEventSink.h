#pragma once

#include <functional>
#include <string>

namespace platform {

// Platform answers that the game receives as named custom events ("ImagePicked") go through this
// sink; the app and the harness wire it to the engine's event dispatcher. Main thread only.
using CustomEventSink = std::function<void(const std::string& name, const std::string& text)>;

void setCustomEventSink(CustomEventSink sink);
// Delivers at once to the sink; dropped when none is set.
void dispatchCustomEvent(const std::string& name, const std::string& text);

}  // namespace platform
