/*
 * Loads pictures from files or ready images and shares one texture per key. Both addImage
 * overloads look for the key first and reach store only on a miss; a failed load returns null and
 * is added to a list. The map holds one counted reference per texture, which the removal methods
 * give back with release, so a texture retained elsewhere outlives its entry.
 */
#include "engine/TextureCache.h"

#include <memory>
#include <new>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

namespace {

std::unique_ptr<TextureCache>& holder() {
    static std::unique_ptr<TextureCache> instance;
    return instance;
}

// A URL's query may carry a token: the log line keeps only what precedes it.
std::string forLog(const std::string& name) { return name.substr(0, name.find_first_of("?#")); }

}  // namespace

TextureCache* TextureCache::getInstance() {
    auto& h = holder();
    if (!h) h.reset(new TextureCache());
    return h.get();
}

// Releases the cache's textures through the destructor. Pointers from getInstance are dead
// afterwards, and the next call makes an empty cache.
void TextureCache::destroyInstance() { holder().reset(); }

TextureCache::~TextureCache() { removeAllTextures(); }

void TextureCache::recordFailure(const std::string& name, const std::string& reason) {
    // The list keeps the full name, query included; only the log line is cut.
    failed_.push_back({name, reason});
    engine::log("TextureCache: cannot load %s: %s", forLog(name).c_str(), reason.c_str());
}

Texture* TextureCache::store(Image* image, const std::string& key) {
    auto* tex = new (std::nothrow) Texture();
    if (!tex || !tex->initWithImage(image, key)) {
        delete tex;
        recordFailure(key, "empty picture");
        return nullptr;
    }
    // Expects no entry under this key: assigning over one would drop its pointer without a
    // release.
    textures_[key] = tex;  // the cache's own reference, from construction
    return tex;
}

Texture* TextureCache::addImage(const std::string& path) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        recordFailure(path, "file not found");
        return nullptr;
    }
    // Looked up by resolved path, so two names for one file share a texture and the second call
    // decodes nothing.
    if (Texture* existing = getTextureForKey(full)) return existing;
    Image image;
    if (!image.initWithFile(full)) {
        recordFailure(path, image.getError());
        return nullptr;
    }
    return store(&image, full);
}

Texture* TextureCache::addImage(Image* image, const std::string& key) {
    if (key.empty()) return nullptr;
    if (Texture* existing = getTextureForKey(key)) return existing;
    if (!image) {
        recordFailure(key, "no image");
        return nullptr;
    }
    return store(image, key);
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // The exact key goes first, so a stored URL is found without a file lookup.
    if (it != textures_.end()) return it->second;
    // Callers may name a file by its search-path name as well as by its full path.
    const std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (full.empty() || full == key) return nullptr;
    it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        const std::string full = FileUtils::getInstance()->fullPathForFilename(key);
        if (full.empty()) return;
        it = textures_.find(full);
        if (it == textures_.end()) return;
    }
    Texture* tex = it->second;
    // Erased before the release, which may destroy the texture.
    textures_.erase(it);
    tex->release();
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The member map is emptied before the first release, so code run by a release cannot find an
    // entry for a texture on its way out.
    auto all = std::move(textures_);
    textures_.clear();
    for (auto& kv : all) kv.second->release();
}

}  // namespace engine
