#pragma once

#include <string>

// Told when an OnlineResource has its picture in the texture cache, or has given up.
class OnlineResourceProtocol {
public:
    virtual ~OnlineResourceProtocol() = default;
    virtual void onResourceDownloaded(std::string url) = 0;
    virtual void onResourceDownloadFailed(std::string url) = 0;
};
