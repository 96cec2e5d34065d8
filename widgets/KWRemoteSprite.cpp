/*
 * Shows a placeholder while a picture is fetched over HTTP, then swaps in the texture and caches
 * it under the URL. create leads to initWithUrl, which takes a cached texture at once or starts a
 * download; the answer comes back to imageReceived, which sends again or ends with the callback.
 * Nothing is written to disk here, and a texture already cached at creation means no download and
 * no callback.
 */
#include "widgets/KWRemoteSprite.h"

#include <new>

#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "widgets/KWSDSprite.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::TextureCache;

int KWRemoteSprite::_retryLimit = 3;

KWRemoteSprite* KWRemoteSprite::create(const std::string& url, const std::string& placeholderFile,
                                       LoadCallback callback) {
    auto* sprite = new (std::nothrow) KWRemoteSprite();
    if (!sprite) return nullptr;
    sprite->callback_ = std::move(callback);
    if (!sprite->initWithUrl(url, placeholderFile)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

KWRemoteSprite::~KWRemoteSprite() = default;

bool KWRemoteSprite::initWithUrl(const std::string& url, const std::string& placeholderFile) {
    url_ = url;
    if (engine::Texture* known =
            url_.empty() ? nullptr : TextureCache::getInstance()->getTextureForKey(url_)) {
        return initWithTexture(known, engine::Rect(0, 0, static_cast<float>(known->getPixelsWide()),
                                                   static_cast<float>(known->getPixelsHigh())));
    }
    if (!initWithFile(placeholderFile)) return false;
    startDownload();
    return true;
}

void KWRemoteSprite::startDownload() {
    request_.detach();
    if (!isHttpUrl(url_)) return;  // nothing else is ever fetched; the placeholder stays
    // The second string differs per attempt: the URL with the failure count behind it, 0 first,
    // then 1.
    request_.send(url_, url_ + std::to_string(failedAttempts_),
                  [this](HttpResponse* response) { imageReceived(response); });
}

void KWRemoteSprite::imageReceived(HttpResponse* response) {
    engine::RefPtr<KWRemoteSprite> keep(this);  // the callback may drop the sprite
    engine::Image image;
    const bool ok = KWImageRequest::decode(response, image);
    request_.detach();
    if (!ok) {
        ++failedAttempts_;
        // With a limit of 3, failures 1 to 3 send again and the fourth reports false, so up to
        // four requests go out.
        if (failedAttempts_ <= _retryLimit) {
            startDownload();
            return;
        }
        LoadCallback callback = callback_;
        if (callback) callback(false, this);
        return;
    }
    failedAttempts_ = 0;
    TextureCache* cache = TextureCache::getInstance();
    // The old entry goes first, so the URL leads to the picture just decoded.
    cache->removeTextureForKey(url_);
    if (engine::Texture* texture = cache->addImage(&image, url_)) setTexture(texture);
    LoadCallback callback = callback_;
    if (callback) callback(true, this);
}

// Fetches even when the cache holds the picture, with a full set of retries.
void KWRemoteSprite::reDownload() {
    failedAttempts_ = 0;
    startDownload();
}

void KWRemoteSprite::setRetryLimit(int limit) {
    _retryLimit = limit;
}

bool KWRemoteSprite::isDownloaded() const {
    return !url_.empty() && TextureCache::getInstance()->getTextureForKey(url_) != nullptr;
}
