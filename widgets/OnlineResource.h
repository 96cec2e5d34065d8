#pragma once

#include <string>

#include "engine/Ref.h"
#include "widgets/KWImageRequest.h"

namespace engine {
class HttpResponse;
}  // namespace engine

class OnlineResourceProtocol;

// Downloads one picture into the texture cache, keyed by its URL. A plain heap object owned by
// whoever creates it; its notices are timers of its own and end with it. The delegate is not owned
// and may delete this object from either notice.
class OnlineResource {
public:
    explicit OnlineResource(std::string url);
    virtual ~OnlineResource();
    OnlineResource(const OnlineResource&) = delete;
    OnlineResource& operator=(const OnlineResource&) = delete;

    virtual OnlineResourceProtocol* getDelegate() const { return delegate_; }
    virtual void setDelegate(OnlineResourceProtocol* delegate) { delegate_ = delegate; }

    // Already cached: the downloaded notice follows 0.5 s later; otherwise the download starts.
    void start();
    void reDownload();
    static void setRetryLimit(int limit);
    bool isDownloaded() const;

    const std::string& getUrl() const { return url_; }
    bool isDownloading() const { return request_.isPending(); }

private:
    void startDownload();
    void imageReceived(engine::HttpResponse* response);
    void failed();
    void noticeLater();

    OnlineResourceProtocol* delegate_ = nullptr;
    std::string url_;
    KWImageRequest request_;
    int failedAttempts_ = 0;
    // Target of the delayed notice, owned alone: its death takes the timer with it.
    engine::Ref* timerTarget_ = nullptr;
    static int _retryLimit;
};
