#include "platform/CustomEventSink.h"

#include <utility>

namespace platform {

namespace {
CustomEventSink& sink() {
    static CustomEventSink s;
    return s;
}
}  // namespace

void setCustomEventSink(CustomEventSink s) { sink() = std::move(s); }

void dispatchCustomEvent(const std::string& name, const std::string& text) {
    // Copy: the sink may replace itself while it runs.
    CustomEventSink current = sink();
    if (current) current(name, text);
}

}  // namespace platform
