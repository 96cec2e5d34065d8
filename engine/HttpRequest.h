#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Bytes.h"
#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP request. The client copies URL, method, headers and body when it is sent and retains
// the request until its response has been delivered; the callback is read only at delivery.
class HttpRequest : public Ref {
public:
    enum class Type { Get, Post, Put, Delete };
    // May be empty (the response is dropped). May delete the object that sent the request.
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    // Starts with one reference, owned by the caller.
    HttpRequest() = default;
    // Autoreleased.
    static HttpRequest* create();

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    // Bytes as given, no terminating zero.
    void setRequestData(const char* data, std::size_t len);
    const Bytes& getRequestData() const { return data_; }
    // Whole lines, "Name: value".
    void setHeaders(std::vector<std::string> lines) { headers_ = std::move(lines); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }
    // Main thread only; may be cleared or replaced while the transfer runs.
    void setResponseCallback(ResponseCallback cb) { callback_ = std::move(cb); }
    const ResponseCallback& getResponseCallback() const { return callback_; }

private:
    Type type_ = Type::Get;
    std::string url_;
    Bytes data_;
    std::vector<std::string> headers_;
    std::string tag_;
    ResponseCallback callback_;
};

}  // namespace engine
