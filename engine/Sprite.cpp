/*
 * Holds one counted reference to a texture together with its name, the shown rectangle and the
 * flips. The create forms go through make, which runs the matching init method on a new sprite.
 * Texture changes go through replaceTexture, which handles ownership and the name, and
 * setTextureRect then brings the content size in line with the rectangle.
 */
#include "engine/Sprite.h"

#include <new>

#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

template <typename Init>
Sprite* Sprite::make(Init init) {
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* s) { return init(s); });
}

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    // The size is read from the texture below, so null has to be caught here; the form with a
    // rectangle leaves that to initWithTexture.
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                           static_cast<float>(texture->getPixelsHigh())));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    return setTexture(file);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!init() || !texture) return false;
    replaceTexture(texture, texture->getKey());
    setTextureRect(rect);
    return true;
}

void Sprite::replaceTexture(Texture* texture, const std::string& name) {
    // Retain comes before release: when the same texture is set again, releasing first could drop
    // its last reference.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    textureName_ = texture ? name : std::string();
}

bool Sprite::setTexture(const std::string& file) {
    if (file.empty()) return false;
    Texture* tex = TextureCache::getInstance()->addImage(file);
    // Returning before replaceTexture keeps the old texture, name and rectangle when loading
    // fails.
    if (!tex) return false;
    replaceTexture(tex, file);
    setTextureRect(Rect(0, 0, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh())));
    return true;
}

// Null drops the texture and its name but leaves the rectangle and content size as they were.
void Sprite::setTexture(Texture* texture) {
    replaceTexture(texture, texture ? texture->getKey() : std::string());
    if (texture)
        setTextureRect(Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                            static_cast<float>(texture->getPixelsHigh())));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::dumpProperties(std::string& out, const DumpOptions&) const {
    if (!textureName_.empty()) out += " texture=\"" + textureName_ + "\"";
    out += " rect=(" + dumpNumber(rect_.origin.x) + "," + dumpNumber(rect_.origin.y) + "," +
           dumpNumber(rect_.size.width) + "," + dumpNumber(rect_.size.height) + ")";
    if (flippedX_) out += " flipX";
    if (flippedY_) out += " flipY";
}

}  // namespace engine
