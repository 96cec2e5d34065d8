#pragma once

#include <functional>
#include <string>

#include "engine/Sprite.h"
#include "widgets/KWImageRequest.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// A sprite whose picture is downloaded and kept in the texture cache only, keyed by its URL.
// The callback runs once per download (after the last retry on failure) and may remove the sprite.
class KWRemoteSprite : public engine::Sprite {
public:
    using LoadCallback = std::function<void(bool, KWRemoteSprite*)>;

    // Autoreleased; null when neither the cached picture nor the placeholder loads.
    static KWRemoteSprite* create(const std::string& url, const std::string& placeholderFile, LoadCallback callback);
    ~KWRemoteSprite() override;
    const char* kindName() const override { return "KWRemoteSprite"; }

    void reDownload();
    static void setRetryLimit(int limit);
    bool isDownloaded() const;

    const std::string& getUrl() const { return url_; }
    int getFailedAttempts() const { return failedAttempts_; }
    bool isDownloading() const { return request_.isPending(); }

private:
    KWRemoteSprite() = default;
    bool initWithUrl(const std::string& url, const std::string& placeholderFile);
    void startDownload();
    void imageReceived(engine::HttpResponse* response);

    LoadCallback callback_;
    std::string url_;
    KWImageRequest request_;
    int failedAttempts_ = 0;
    static int _retryLimit;
};
