#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/HttpRequest.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Base of a web server client: a subclass describes each request by id and gets every reply in
// httpAsyncCallback. The client object must outlive each request it sends until its reply has
// been handled; it may be deleted from within that callback.
class KWHttpClientBase {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    virtual ~KWHttpClientBase() = default;

    virtual std::string getUrlBase(int id) = 0;
    virtual std::string getEndPointPath(int id) = 0;
    virtual engine::HttpRequest::Type getRequestType(int id) = 0;
    virtual void httpAsyncCallback(engine::HttpClient* client, engine::HttpResponse* response) = 0;
    // Body pairs in body order; keys may repeat.
    virtual Parameters getRequestData(int id) { return {}; }
    // Whole lines, "Name: value".
    virtual std::vector<std::string> getHeaderData(int id) { return {}; }

    // Builds request `id` and hands it to the engine's queued send, or its immediate one.
    void sendRequest(int id, const std::string& tag, bool immediate);

    // {"key":"value",...}: every key and value a JSON string, nothing between the tokens.
    static std::string postParametersToJsonData(const Parameters& params);
    // {"tag" : "...","endpoint" : "<id>"}
    static std::string requestTag(const std::string& tag, int id);
    // The lines that may go on the wire: a line break would let a value inject more headers.
    static std::vector<std::string> acceptedHeaderLines(const std::vector<std::string>& lines);
};
