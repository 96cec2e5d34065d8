/*
 * Gives an image button a downloaded picture by borrowing the texture of a hidden KWSDSprite
 * child. initWithUrl sets up the placeholder and touch handling first, then creates the sprite and
 * takes its texture; later spriteLoaded takes it again after a successful attempt and passes the
 * result on to loadCallback.
 */
#include "widgets/KWSDSimpleImageBtn.h"

#include <new>

#include "engine/Texture.h"
#include "widgets/KWSDSprite.h"

KWSDSimpleImageBtn* KWSDSimpleImageBtn::create(const std::string& url, const std::string& placeholderFile,
                                               const std::string& cacheFolder, LoadCallback callback, bool unused) {
    auto* button = new (std::nothrow) KWSDSimpleImageBtn();
    if (!button) return nullptr;
    button->loadCallback = std::move(callback);
    if (!button->initWithUrl(url, placeholderFile, cacheFolder, unused)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool KWSDSimpleImageBtn::initWithUrl(const std::string& url, const std::string& placeholderFile,
                                     const std::string& cacheFolder, bool unused) {
    if (!initWithFileName(placeholderFile)) return false;
    // The sprite is the button's child and dies with it, so its callback never outlives the button.
    KWSDSprite* sprite = KWSDSprite::create(
        url, placeholderFile, cacheFolder, [this](KWSDSprite*, bool success) { spriteLoaded(success); }, unused);
    if (!sprite) return false;
    sprite_ = sprite;
    cacheFilePath_ = sprite->getCacheFilePath();
    addChild(sprite);
    sprite->setVisible(false);
    // Already the cached picture if its file loaded; no download or callback follows then.
    setTexture(sprite->getTexture());
    return true;
}

void KWSDSimpleImageBtn::spriteLoaded(bool success) {
    engine::RefPtr<KWSDSimpleImageBtn> keep(this);  // the callback may drop the button
    // A failed attempt leaves the present texture; more reports may follow, as the sprite tells of
    // each retry.
    if (success && sprite_) setTexture(sprite_->getTexture());
    LoadCallback callback = loadCallback;
    if (callback) callback(this, success);
}
