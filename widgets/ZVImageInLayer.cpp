/*
 * Builds a framed picture from three children: a tinted background, the fitted picture and a
 * border on top. init and updateWithData both work out the frame and the picture's box, then hand
 * over to addPicture, which reads that box from the members. The placeholder's name is kept
 * between calls so that the next update can also drop its texture from the cache.
 */
#include "widgets/ZVImageInLayer.h"

#include <new>

#include "engine/FileUtils.h"
#include "engine/NineSliceSprite.h"
#include "engine/TextureCache.h"
#include "widgets/KWNodeContentManager.h"
#include "widgets/KWSDSprite.h"

namespace {

// Taken once from each dimension after scaling, not once per edge: width 100 at scale 2 gives a
// frame of 200 and a box of 177.
constexpr float kFrameInset = 23.f;
const char* const kCacheFolder = "descimgs";

void fit(KWSDSprite* sprite, int width, int height) {
    engine::RefPtr<KWNodeContentManager> manager(
        new (std::nothrow) KWNodeContentManager(KWNodeContentManager::ContentModeFit, width, height));
    if (!manager) return;
    manager->release();  // the RefPtr holds the one reference
    manager->applyToNode(sprite);
}

}  // namespace

ZVImageInLayer* ZVImageInLayer::create(float width, float height, const std::string& imageUrl, float scale,
                                       const std::string& placeholderFile) {
    return engine::finishCreate(new (std::nothrow) ZVImageInLayer(), [&](ZVImageInLayer* layer) {
        return layer->init(width, height, imageUrl, scale, placeholderFile);
    });
}

bool ZVImageInLayer::init(float width, float height, const std::string& imageUrl, float scale,
                          const std::string& placeholderFile) {
    if (!initWithFile("pixel.png")) return false;
    setCascadeOpacityEnabled(true);  // fading the layer fades the frame and the picture
    const engine::Size frame(width * scale, height * scale);

    background = engine::NineSliceSprite::create("counter_bg.9.png");
    if (!background) return false;
    background->setContentSize(frame);
    background->setColor(engine::Color3B(200, 200, 250));
    addChild(background);

    // Must be set before addPicture, which copies the box into its callback. The cast drops the
    // fraction, so 102.5 becomes 102.
    boxWidth_ = static_cast<int>(frame.width - kFrameInset);
    boxHeight_ = static_cast<int>(frame.height - kFrameInset);
    addPicture(imageUrl, placeholderFile);

    border = engine::NineSliceSprite::create("counter_trazo2.9.png");
    if (!border) return false;
    border->setContentSize(frame);
    border->setColor(engine::Color3B(255, 255, 255));
    // The high z-order keeps the border above a picture that updateWithData adds later.
    addChild(border, 100);
    return true;
}

void ZVImageInLayer::addPicture(const std::string& imageUrl, const std::string& placeholderFile) {
    placeholderFile_ = placeholderFile;
    // Local copies let the callback work without the layer, so it can run after the layer has gone
    // or its box has changed.
    const int w = boxWidth_;
    const int h = boxHeight_;
    // Refits after every attempt, so the downloaded picture or the placeholder always sits inside.
    picture = KWSDSprite::create(
        imageUrl, placeholderFile, kCacheFolder, [w, h](KWSDSprite* sprite, bool) { fit(sprite, w, h); }, true);
    if (!picture) return;
    // Sizes what the sprite shows now, without waiting for the callback.
    fit(picture, w, h);
    addChild(picture);
}

void ZVImageInLayer::updateWithData(float width, float height, const std::string& imageUrl, float scale,
                                    const std::string& placeholderFile) {
    const engine::Size frame(width * scale, height * scale);
    if (background) background->setContentSize(frame);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Eviction has to come before addPicture, or the new sprite could pick up the old texture from
    // the cache.
    if (picture) {
        if (picture->getTexture()) cache->removeTexture(picture->getTexture());
        // Covers the placeholder of the outgoing picture and that of the incoming one, since the
        // names may differ. A name that resolves to no path is skipped.
        for (const std::string& file : {placeholderFile_, placeholderFile}) {
            const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
            if (!path.empty()) cache->removeTextureForKey(path);
        }
        picture->removeFromParent();
        picture = nullptr;
    }
    boxWidth_ = static_cast<int>(frame.width - kFrameInset);
    boxHeight_ = static_cast<int>(frame.height - kFrameInset);
    addPicture(imageUrl, placeholderFile);
    if (border) border->setContentSize(frame);
}
