/*
 * Creates autoreleased requests and takes in their body bytes.
 */
#include "engine/HttpRequest.h"

#include <new>

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* r = new (std::nothrow) HttpRequest();
    if (r) r->autorelease();
    return r;
}

// Copies the bytes, so the caller's buffer may go afterwards; null or zero length clears the body.
void HttpRequest::setRequestData(const char* data, std::size_t len) {
    if (!data || len == 0) {
        data_.clear();
        return;
    }
    data_.assign(reinterpret_cast<const std::uint8_t*>(data), reinterpret_cast<const std::uint8_t*>(data) + len);
}

}  // namespace engine
