#pragma once

#include <memory>
#include <string>
#include <vector>

#include "widgets/OnlineResourceProtocol.h"

class ContentSetDownloaderProtocol;
class OnlineResource;

// Fetches a list of pictures into the texture cache and reports progress. A plain heap object;
// it owns the OnlineResource objects it makes. The delegate is not owned.
class ContentSetDownloader : public OnlineResourceProtocol {
public:
    ContentSetDownloader();
    explicit ContentSetDownloader(std::vector<std::string> urls);
    ~ContentSetDownloader() override;
    ContentSetDownloader(const ContentSetDownloader&) = delete;
    ContentSetDownloader& operator=(const ContentSetDownloader&) = delete;

    void onResourceDownloaded(std::string url) override;
    void onResourceDownloadFailed(std::string url) override;

    virtual ContentSetDownloaderProtocol* getDelegate() const { return delegate_; }
    virtual void setDelegate(ContentSetDownloaderProtocol* delegate) { delegate_ = delegate; }

    void startDownload();

private:
    void reportProgress();
    void dropResources();

    ContentSetDownloaderProtocol* delegate_ = nullptr;
    std::vector<std::string> urls_;
    std::vector<OnlineResource*> resources_;
    int downloaded_ = 0;
    bool failed_ = false;
    // Cleared by the destructor: the delegate may delete this downloader from any of its handlers.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
