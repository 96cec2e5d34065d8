/*
 * Turns a numeric request id into an HTTP request. sendRequest asks the subclass for the type,
 * URL, body pairs and header lines of that id, encodes the pairs as JSON, and passes the finished
 * request to the engine's client. The reply comes back through the subclass's httpAsyncCallback.
 */
#include "data/KWHttpClientBase.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/HttpClient.h"

namespace {

// One JSON string, quoted and escaped by RapidJSON.
std::string jsonString(const std::string& text) {
    // The length is passed along with the pointer, so a zero byte inside the text does not cut it
    // short.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::string KWHttpClientBase::postParametersToJsonData(const Parameters& params) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // Pairs are written as they come, without merging: ("a","1") and ("a","2") give
    // {"a":"1","a":"2"}. An empty list gives {}.
    for (const auto& p : params) {
        writer.Key(p.first.data(), static_cast<rapidjson::SizeType>(p.first.size()));
        writer.String(p.second.data(), static_cast<rapidjson::SizeType>(p.second.size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string KWHttpClientBase::requestTag(const std::string& tag, int id) {
    // The spacing is part of the format reply handlers have always seen; the values are escaped.
    return "{\"tag\" : " + jsonString(tag) + ",\"endpoint\" : " + jsonString(std::to_string(id)) + "}";
}

std::vector<std::string> KWHttpClientBase::acceptedHeaderLines(const std::vector<std::string>& lines) {
    std::vector<std::string> accepted;
    for (const auto& line : lines)
        if (line.find_first_of("\r\n") == std::string::npos) accepted.push_back(line);
    return accepted;
}

void KWHttpClientBase::sendRequest(int id, const std::string& tag, bool immediate) {
    auto* request = new engine::HttpRequest();
    // The callback holds a bare `this`, which is why the client has to live until the reply.
    request->setResponseCallback(
        [this](engine::HttpClient* client, engine::HttpResponse* response) { httpAsyncCallback(client, response); });
    request->setRequestType(getRequestType(id));
    request->setUrl(getUrlBase(id) + getEndPointPath(id));
    // The subclass is asked during this call, so a field changed afterwards affects the next send
    // only.
    const std::string body = postParametersToJsonData(getRequestData(id));
    request->setRequestData(body.data(), body.size());
    std::vector<std::string> headers = acceptedHeaderLines(getHeaderData(id));
    if (!headers.empty()) request->setHeaders(std::move(headers));
    request->setTag(requestTag(tag, id));
    if (immediate) engine::HttpClient::getInstance()->sendImmediate(request);
    else engine::HttpClient::getInstance()->send(request);
    // Gives up the reference that came with new; the request must not be used here after this.
    request->release();
}
