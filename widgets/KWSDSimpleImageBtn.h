#pragma once

#include <functional>
#include <string>

#include "widgets/KWSimpleImageBtn.h"

class KWSDSprite;

// An image button whose picture is downloaded and cached like a KWSDSprite: a hidden KWSDSprite
// child does the downloading and the button takes its texture. The callback may destroy the button.
class KWSDSimpleImageBtn : public KWSimpleImageBtn {
public:
    using LoadCallback = std::function<void(KWSDSimpleImageBtn*, bool)>;

    // Autoreleased; null when the placeholder (or the cached picture) cannot be loaded.
    static KWSDSimpleImageBtn* create(const std::string& url, const std::string& placeholderFile,
                                      const std::string& cacheFolder, LoadCallback callback, bool unused);
    const char* kindName() const override { return "KWSDSimpleImageBtn"; }

    KWSDSprite* getSprite() const { return sprite_; }
    const std::string& getCacheFilePath() const { return cacheFilePath_; }

    LoadCallback loadCallback;

protected:
    KWSDSimpleImageBtn() = default;

private:
    bool initWithUrl(const std::string& url, const std::string& placeholderFile, const std::string& cacheFolder,
                     bool unused);
    void spriteLoaded(bool success);

    KWSDSprite* sprite_ = nullptr;  // a child of the button
    std::string cacheFilePath_;
};
