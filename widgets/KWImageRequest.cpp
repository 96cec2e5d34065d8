/*
 * Keeps a single picture download in flight for its owner. send() drops the previous request
 * through detach(), then stores the new one, and a reply is passed on only while its request is
 * still the stored one. decode() is a separate step that keeps no state.
 */
#include "widgets/KWImageRequest.h"

#include <new>

#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Image.h"
#include "widgets/KWSDSprite.h"

void KWImageRequest::send(const std::string& url, const std::string& tag, Reply reply) {
    detach();
    auto* request = new (std::nothrow) engine::HttpRequest();
    if (!request) return;
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setUrl(encodeUrlBlanks(url));
    if (!tag.empty()) request->setTag(tag);
    request->setResponseCallback([this, reply](engine::HttpClient*, engine::HttpResponse* response) {
        if (!response || response->getHttpRequest() != request_) return;
        reply(response);
    });
    request_ = request;
    engine::HttpClient::getInstance()->send(request);
}

void KWImageRequest::detach() {
    if (!request_) return;
    // Cleared before the release, because the HTTP client may still hold the request and its
    // callback captures this.
    request_->setResponseCallback(nullptr);
    request_->release();
    request_ = nullptr;
}

bool KWImageRequest::decode(const engine::HttpResponse* response, engine::Image& image,
                            std::size_t minBytes) {
    if (!response || !response->isSucceed()) return false;
    const engine::Bytes& body = response->getResponseData();
    return body.size() >= minBytes && image.initWithImageData(body.data(), body.size());
}
