#include "widgets/ContentSetDownloader.h"

#include "widgets/ContentSetDownloaderProtocol.h"
#include "widgets/OnlineResource.h"

ContentSetDownloader::ContentSetDownloader() = default;

ContentSetDownloader::ContentSetDownloader(std::vector<std::string> urls) : urls_(std::move(urls)) {}

ContentSetDownloader::~ContentSetDownloader() {
    delegate_ = nullptr;
    dropResources();
}

void ContentSetDownloader::dropResources() {
    for (OnlineResource* r : resources_) delete r;
    resources_.clear();
}

void ContentSetDownloader::startDownload() {
    // A second start begins afresh: the first round's notices must not count twice.
    dropResources();
    downloaded_ = 0;
    failed_ = false;
    for (const std::string& url : urls_) {
        auto* resource = new OnlineResource(url);
        resource->setDelegate(this);
        resources_.push_back(resource);
        resource->start();
    }
    reportProgress();
}

void ContentSetDownloader::onResourceDownloaded(std::string) {
    ++downloaded_;
    reportProgress();
}

void ContentSetDownloader::onResourceDownloadFailed(std::string) {
    failed_ = true;
    if (delegate_) delegate_->onContentSetDownloadFailed(this);
}

void ContentSetDownloader::reportProgress() {
    if (!delegate_ || failed_) return;
    const int percent =
        urls_.empty() ? 100 : static_cast<int>(static_cast<double>(downloaded_) / urls_.size() * 100.0);
    // The delegate may delete this downloader from its progress handler.
    const bool complete = downloaded_ >= static_cast<int>(urls_.size());
    ContentSetDownloaderProtocol* delegate = delegate_;
    delegate->onContentSetDownloadProgress(percent);
    if (complete) delegate->onContentSetDownloadCompleted(this);
}
