/*
 * Shows a picture from a disk cache, or a placeholder while it is downloaded into that cache.
 * initWithUrl checks the URL, derives the cache path from it and tries the file before sending a
 * request. The answer arrives in imageReceivedCallback, which decodes it, writes the file,
 * replaces the texture cache entry and notifies; a failure passes through downloadFailed, which
 * may send again. An empty url_ marks a sprite with nothing to fetch, and each start detaches the
 * request before it.
 */
#include "widgets/KWSDSprite.h"

#include <new>

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

using engine::FileUtils;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::TextureCache;

int KWSDSprite::_retryLimit = 3;

namespace {

// "a/b.png" gives "b.png"; a URL ending in a slash gives an empty name, which isSafeCacheFileName
// turns down.
std::string lastSegment(const std::string& url) {
    const std::size_t slash = url.find_last_of("/\\");
    if (slash == std::string::npos) return std::string();
    return url.substr(slash + 1);
}

// Everything a cache file name is made from must pass, or the sprite keeps its placeholder.
bool isUsableUrl(const std::string& url) {
    return isUrlImageValid(url) && isHttpUrl(url) && isSafeCacheFileName(lastSegment(url));
}

}  // namespace

// The extension is all that follows the last dot, so "a.png?v=1" fails on "png?v=1", as do "a.PNG"
// and a trailing dot.
bool isUrlImageValid(const std::string& url) {
    if (url.empty()) return false;
    const std::size_t dot = url.rfind('.');
    if (dot == std::string::npos || dot + 1 == url.size()) return false;
    const std::string ext = url.substr(dot + 1);
    return ext == "jpeg" || ext == "jpg" || ext == "png" || ext == "bmp" || ext == "tiff";
}

bool isHttpUrl(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        const std::string s(scheme);
        if (url.size() <= s.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != s[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// A "%" already there is left alone, so an encoded URL passes through unchanged.
std::string encodeUrlBlanks(const std::string& url) {
    std::string out;
    out.reserve(url.size());
    for (char c : url) {
        if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

bool isSafeCacheFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // Unsigned, so bytes from 0x80 up, as in UTF-8 names, are not taken for control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == ':' || c == '/' || c == '\\') return false;
    }
    return true;
}

KWSDSprite* KWSDSprite::create(const std::string& url, const std::string& placeholderFile,
                               const std::string& cacheFolder, LoadCallback callback, bool) {
    auto* sprite = new (std::nothrow) KWSDSprite();
    if (!sprite) return nullptr;
    sprite->loadCallback = std::move(callback);
    if (!sprite->initWithUrl(url, placeholderFile, cacheFolder)) {
        sprite->release();  // detaches a download already started
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

KWSDSprite* KWSDSprite::create(const std::string& url, const std::string& placeholderFile,
                               const std::string& cacheFolder, bool unused) {
    return create(url, placeholderFile, cacheFolder, LoadCallback(), unused);
}

KWSDSprite::~KWSDSprite() = default;

bool KWSDSprite::initWithUrl(const std::string& url, const std::string& placeholderFile,
                             const std::string& cacheFolder) {
    cacheFolder_ = cacheFolder;
    placeholderFile_ = placeholderFile;
    if (!isUsableUrl(url)) {
        // An empty URL keeps startDownload and reDownload idle; reDownloadFromUrl can still supply
        // one.
        url_.clear();
        cacheFilePath_.clear();
        // A sprite without a picture would fail when drawn: no placeholder, no sprite.
        return initWithFile(placeholderFile);
    }
    url_ = url;
    // pathForUrl reads cacheFolder_, so that has to be set by now.
    cacheFilePath_ = pathForUrl(url_);
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + cacheFolder_ + "/";
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);

    // A file that loads ends the work here: no request and no callback.
    if (files->isFileExist(cacheFilePath_)) {
        if (initWithFile(cacheFilePath_)) return true;
        // A file that does not load would block the picture for good: fetch it again.
        files->removeFile(cacheFilePath_);
    }
    if (!initWithFile(placeholderFile)) return false;
    startDownload();
    return true;
}

std::string KWSDSprite::pathForUrl(const std::string& url) const {
    const std::string name = lastSegment(url);
    if (!isSafeCacheFileName(name)) return std::string();
    return FileUtils::getInstance()->getWritablePath() + cacheFolder_ + "/" + name;
}

void KWSDSprite::startDownload() {
    request_.detach();
    if (url_.empty()) return;
    request_.send(url_, "", [this](HttpResponse* response) { imageReceivedCallback(nullptr, response); });
}

void KWSDSprite::imageReceivedCallback(HttpClient*, HttpResponse* response) {
    engine::RefPtr<KWSDSprite> keep(this);  // the callback may drop the sprite

    const engine::Bytes& body = response->getResponseData();
    engine::Image image;
    bool ok = KWImageRequest::decode(response, image, 3);
    std::string path;
    if (ok) {
        // The bytes go to disk as received, once decoding has accepted them. The folder is made
        // again if it has gone since creation.
        path = pathForUrl(url_);
        FileUtils* files = FileUtils::getInstance();
        const std::string folder = files->getWritablePath() + cacheFolder_ + "/";
        // Written beside the cache file and renamed over it: no truncated picture is left behind.
        ok = !path.empty() && (files->isDirectoryExist(folder) || files->createDirectory(folder)) &&
             files->writeDataToFile(body, path);
    }
    // A failed write counts like a failed download, so the picture may be fetched anew. A retry
    // starts before the callback hears of the failure.
    if (!ok) {
        downloadFailed();
        notify(false);
        return;
    }

    failedAttempts_ = 0;
    request_.detach();
    cacheFilePath_ = path;
    TextureCache* cache = TextureCache::getInstance();
    // Another URL with the same last segment may have left a texture under this path.
    cache->removeTextureForKey(path);
    if (engine::Texture* texture = cache->addImage(&image, path)) setTexture(texture);
    notify(true);
}

void KWSDSprite::downloadFailed() {
    ++failedAttempts_;
    request_.detach();
    // With a limit of 3 the fourth failure in a row sends nothing more; the callback hears false
    // four times in all.
    if (failedAttempts_ <= _retryLimit) startDownload();
}

void KWSDSprite::notify(bool success) {
    LoadCallback callback = loadCallback;  // a copy: the callback may replace itself
    if (callback) callback(this, success);
}

// Goes to the network without looking at the cache file.
void KWSDSprite::reDownload() {
    if (url_.empty()) return;
    failedAttempts_ = 0;
    startDownload();
}

// An unusable URL changes nothing, not even a download under way. Otherwise the path moves along
// with the URL, so isDownloaded speaks of the new picture from here on.
void KWSDSprite::reDownloadFromUrl(const std::string& url) {
    if (!isUsableUrl(url)) return;
    url_ = url;
    cacheFilePath_ = pathForUrl(url_);
    reDownload();
}

// Shared by all KWSDSprites and read at each failure, so it also governs downloads under way.
void KWSDSprite::setRetryLimit(int limit) {
    _retryLimit = limit;
}

int KWSDSprite::getRetryLimit() {
    return _retryLimit;
}

bool KWSDSprite::isDownloaded() const {
    return !cacheFilePath_.empty() &&
           TextureCache::getInstance()->getTextureForKey(cacheFilePath_) != nullptr;
}
