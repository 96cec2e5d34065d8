#pragma once

class ContentSetDownloader;

// Progress of a ContentSetDownloader, in percent of its pictures.
class ContentSetDownloaderProtocol {
public:
    virtual ~ContentSetDownloaderProtocol() = default;
    virtual void onContentSetDownloadFailed(ContentSetDownloader* downloader) {}
    virtual void onContentSetDownloadCompleted(ContentSetDownloader* downloader) {}
    virtual void onContentSetDownloadProgress(int percent) {}
};
