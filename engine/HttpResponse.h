#pragma once

#include <string>
#include <vector>

#include "engine/Bytes.h"

namespace engine {

class HttpRequest;

// The outcome of one request, valid for the duration of its callback (the request is retained
// until the callback returns).
class HttpResponse {
public:
    HttpResponse(HttpRequest* request, long code, Bytes data, std::vector<std::string> headers,
                 std::string error, bool succeeded)
        : request_(request), code_(code), data_(std::move(data)), headers_(std::move(headers)),
          error_(std::move(error)), succeeded_(succeeded) {}
    HttpResponse(const HttpResponse&) = delete;
    HttpResponse& operator=(const HttpResponse&) = delete;

    HttpRequest* getHttpRequest() const { return request_; }
    // True only for a completed transfer with status 200.
    bool isSucceed() const { return succeeded_; }
    // The status of a completed transfer; -1 when it failed below HTTP.
    long getResponseCode() const { return code_; }
    const Bytes& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    // Header lines of the final response, without line ends.
    const std::vector<std::string>& getResponseHeaders() const { return headers_; }
    // libcurl's text for a transport failure; empty otherwise.
    const std::string& getErrorBuffer() const { return error_; }

private:
    HttpRequest* request_;
    long code_;
    Bytes data_;
    std::vector<std::string> headers_;
    std::string error_;
    bool succeeded_;
};

}  // namespace engine
