// Categories and topics: the replies of "categories" and "topics".
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/ZVCategory.h"
#include "data/ZVTopic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZVCategory::loadFromString(text);
    ZVTopic::loadFromString(text);
    // The colour text and the icon URLs are read from outside input as they come.
    ZVCategory::parseColor(text);
    return 0;
}
