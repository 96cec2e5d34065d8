/*
 * Fetches a picture over HTTP into the shared texture cache, retrying before it gives up. start()
 * either finds the picture cached and schedules the notice, or sends a request whose answer
 * reaches imageReceived(), which caches, retries or reports failure. Success is told from a timer,
 * while failure is told directly, even from within start() when the URL is not HTTP.
 */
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

// Shared by all instances. With 3, the first three failures send a new request and the fourth
// gives up, so a picture gets up to four requests.
int OnlineResource::_retryLimit = 3;

namespace {
const char* kNoticeKey = "OnlineResourceNotice";
struct NoticeTarget : engine::Ref {};
}  // namespace

OnlineResource::OnlineResource(std::string url)
    : url_(std::move(url)), timerTarget_(new (std::nothrow) NoticeTarget()) {}

OnlineResource::~OnlineResource() {
    request_.detach();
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

void OnlineResource::startDownload() {
    request_.detach();
    if (!isHttpUrl(url_)) {
        failed();  // nothing else is ever fetched
        return;
    }
    request_.send(url_, url_ + std::to_string(failedAttempts_),
                  [this](HttpResponse* response) { imageReceived(response); });
}

void OnlineResource::imageReceived(HttpResponse* response) {
    engine::Image image;
    const bool ok = KWImageRequest::decode(response, image);
    request_.detach();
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
    // The old entry goes first, so that a reDownload() leaves the new picture under this URL.
    cache->removeTextureForKey(url_);
    cache->addImage(&image, url_);
    noticeLater();
}

void OnlineResource::failed() {
    // The delegate may delete this object: nothing is touched afterwards.
    if (delegate_) delegate_->onResourceDownloadFailed(url_);
}

void OnlineResource::reDownload() {
    // A fresh count gives the full number of retries again; start() carries on with the count it
    // finds.
    failedAttempts_ = 0;
    startDownload();
}

void OnlineResource::setRetryLimit(int limit) {
    _retryLimit = limit;
}

bool OnlineResource::isDownloaded() const {
    return !url_.empty() && TextureCache::getInstance()->getTextureForKey(url_) != nullptr;
}
