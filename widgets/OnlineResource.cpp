#include "widgets/OnlineResource.h"

#include <new>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Image.h"
#include "engine/Scheduler.h"
#include "engine/TextureCache.h"
#include "widgets/KWSDSprite.h"
#include "widgets/OnlineResourceProtocol.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::TextureCache;

int OnlineResource::_retryLimit = 3;

namespace {
const char* kNoticeKey = "OnlineResourceNotice";
struct NoticeTarget : engine::Ref {};
}  // namespace

OnlineResource::OnlineResource(std::string url)
    : url_(std::move(url)), timerTarget_(new (std::nothrow) NoticeTarget()) {}

OnlineResource::~OnlineResource() {
    detachRequest();
    if (timerTarget_) timerTarget_->release();  // the scheduler forgets a dead target
}

void OnlineResource::start() {
    if (isDownloaded()) {
        noticeLater();
        return;
    }
    startDownload();
}

void OnlineResource::noticeLater() {
    if (!timerTarget_) return;
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        [this](float) {
            if (delegate_) delegate_->onResourceDownloaded(url_);
        },
        timerTarget_, 0.5f, false, kNoticeKey);
}

void OnlineResource::detachRequest() {
    if (!request_) return;
    request_->setResponseCallback(nullptr);
    request_->release();
    request_ = nullptr;
}

void OnlineResource::startDownload() {
    detachRequest();
    if (!isHttpUrl(url_)) {
        failed();  // nothing else is ever fetched
        return;
    }
    auto* request = new (std::nothrow) HttpRequest();
    if (!request) return;
    request->setRequestType(HttpRequest::Type::Get);
    request->setUrl(encodeUrlBlanks(url_));
    request->setTag(url_ + std::to_string(failedAttempts_));
    request->setResponseCallback([this](HttpClient*, HttpResponse* response) { imageReceived(response); });
    request_ = request;
    HttpClient::getInstance()->send(request);
}

void OnlineResource::imageReceived(HttpResponse* response) {
    if (!response || response->getHttpRequest() != request_) return;
    const engine::Bytes& body = response->getResponseData();
    engine::Image image;
    const bool ok = response->isSucceed() && image.initWithImageData(body.data(), body.size());
    detachRequest();
    if (!ok) {
        ++failedAttempts_;
        if (failedAttempts_ <= _retryLimit)
            startDownload();
        else
            failed();
        return;
    }
    failedAttempts_ = 0;
    TextureCache* cache = TextureCache::getInstance();
    cache->removeTextureForKey(url_);
    cache->addImage(&image, url_);
    noticeLater();
}

void OnlineResource::failed() {
    // The delegate may delete this object: nothing is touched afterwards.
    if (delegate_) delegate_->onResourceDownloadFailed(url_);
}

void OnlineResource::reDownload() {
    failedAttempts_ = 0;
    startDownload();
}

void OnlineResource::setRetryLimit(int limit) { _retryLimit = limit; }

bool OnlineResource::isDownloaded() const {
    return !url_.empty() && TextureCache::getInstance()->getTextureForKey(url_) != nullptr;
}
