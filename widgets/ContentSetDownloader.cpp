#include "widgets/ContentSetDownloader.h"

#include "widgets/ContentSetDownloaderProtocol.h"
#include "widgets/OnlineResource.h"

ContentSetDownloader::ContentSetDownloader() = default;

ContentSetDownloader::ContentSetDownloader(std::vector<std::string> urls) : urls_(std::move(urls)) {}

ContentSetDownloader::~ContentSetDownloader() {
    *alive_ = false;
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
    const std::shared_ptr<bool> alive = alive_;
    for (const std::string& url : urls_) {
        auto* resource = new OnlineResource(url);
        resource->setDelegate(this);
        resources_.push_back(resource);
        resource->start();  // a URL that is never fetched fails at once
        if (!*alive) return;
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
    // The delegate may delete this downloader from its progress handler; then nothing follows.
    const bool complete = downloaded_ >= static_cast<int>(urls_.size());
    const std::shared_ptr<bool> alive = alive_;
    delegate_->onContentSetDownloadProgress(percent);
    if (complete && *alive && delegate_) delegate_->onContentSetDownloadCompleted(this);
}
