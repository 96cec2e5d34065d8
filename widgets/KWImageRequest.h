#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class HttpRequest;
class HttpResponse;
class Image;
}  // namespace engine

// The one picture GET a downloader has in flight, blanks sent as "%20". A newer send, detach() or
// the owner's destruction drops the request and its reply with it. Held by value by its owner.
class KWImageRequest {
public:
    using Reply = std::function<void(engine::HttpResponse*)>;

    KWImageRequest() = default;
    KWImageRequest(const KWImageRequest&) = delete;
    KWImageRequest& operator=(const KWImageRequest&) = delete;
    ~KWImageRequest() { detach(); }

    // `tag` may be empty. `reply` runs on the main thread unless the request was dropped first.
    void send(const std::string& url, const std::string& tag, Reply reply);
    void detach();
    bool isPending() const { return request_ != nullptr; }

    // A reply that completed with 200 and whose body, of at least `minBytes`, decodes as a picture.
    static bool decode(const engine::HttpResponse* response, engine::Image& image, std::size_t minBytes = 0);

private:
    engine::HttpRequest* request_ = nullptr;
};
