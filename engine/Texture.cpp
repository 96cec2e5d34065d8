/*
 * Builds a texture from an image, taking its size, alpha flag and pixels and storing them with a
 * cache key.
 */
#include "engine/Texture.h"

#include <new>

#include "engine/Image.h"

namespace engine {

Texture* Texture::createWithImage(Image* image, const std::string& key) {
    auto* t = new (std::nothrow) Texture();
    if (!t) return nullptr;
    if (!t->initWithImage(image, key)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture::initWithImage(Image* image, const std::string& key) {
    // Checked before any field is written, so a failed call leaves the texture as it was.
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    width_ = image->getWidth();
    height_ = image->getHeight();
    hasAlpha_ = image->hasAlpha();
    pixels_ = image->getPixels();
    key_ = key;
    return true;
}

}  // namespace engine
