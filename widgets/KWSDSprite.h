#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "widgets/KWImageRequest.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// True when the URL ends in a lower-case picture extension: "jpeg", "jpg", "png", "bmp", "tiff".
bool isUrlImageValid(const std::string& url);
// Only these schemes are ever fetched (any case, as URLs allow).
bool isHttpUrl(const std::string& url);
// Blanks travel as "%20"; nothing else is encoded.
std::string encodeUrlBlanks(const std::string& url);
// A URL's last segment is used as a cache file name only when it cannot escape or confuse the
// folder: not empty, not "." or "..", no control character or ":", at most 255 bytes.
bool isSafeCacheFileName(const std::string& name);

// A sprite that shows a placeholder, downloads its picture once and keeps it as a file in a cache
// folder under the writable folder (file name = the URL's last segment, so two URLs that end in
// the same name share one file).
class KWSDSprite : public engine::Sprite {
public:
    using LoadCallback = std::function<void(KWSDSprite*, bool)>;

    static KWSDSprite* create(const std::string& url, const std::string& placeholderFile,
                              const std::string& cacheFolder, LoadCallback callback, bool unused);
    static KWSDSprite* create(const std::string& url, const std::string& placeholderFile,
                              const std::string& cacheFolder, bool unused);
    ~KWSDSprite() override;
    const char* kindName() const override { return "KWSDSprite"; }

    virtual std::string getUrl() const { return url_; }

    void reDownload();
    void reDownloadFromUrl(const std::string& url);
    static void setRetryLimit(int limit);
    static int getRetryLimit();
    // The picture is in the texture cache under the key the sprite loads it by (its cache file).
    bool isDownloaded() const;

    const std::string& getCacheFilePath() const { return cacheFilePath_; }
    const std::string& getCacheFolder() const { return cacheFolder_; }
    int getFailedAttempts() const { return failedAttempts_; }
    bool isDownloading() const { return request_.isPending(); }

    // Called after every attempt; may be replaced at any time.
    LoadCallback loadCallback;

protected:
    KWSDSprite() = default;
    bool initWithUrl(const std::string& url, const std::string& placeholderFile, const std::string& cacheFolder);

private:
    void startDownload();
    void imageReceivedCallback(engine::HttpClient* client, engine::HttpResponse* response);
    void downloadFailed();
    void notify(bool success);
    std::string pathForUrl(const std::string& url) const;

    std::string cacheFilePath_;
    std::string url_;
    std::string cacheFolder_;
    std::string placeholderFile_;
    KWImageRequest request_;
    int failedAttempts_ = 0;
    static int _retryLimit;
};
