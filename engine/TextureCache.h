#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Image;
class Texture;

// Loads each picture once and shares it. Keys are resolved full paths for files, and the caller's key
// (a URL) for downloaded images. Returned textures are owned by the cache; retain to keep one past
// removeUnusedTextures.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // Resolves `path` through FileUtils (search paths, or an absolute path). Null on failure.
    Texture* addImage(const std::string& path);
    Texture* addImage(Image* image, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture* texture);
    // Drops every texture held by the cache alone.
    void removeUnusedTextures();
    void removeAllTextures();

    struct FailedLoad {
        std::string name;
        std::string reason;
    };
    const std::vector<FailedLoad>& failedLoads() const { return failed_; }
    void clearFailedLoads() { failed_.clear(); }

    ~TextureCache();

private:
    TextureCache() = default;
    Texture* store(Image* image, const std::string& key);
    void recordFailure(const std::string& name, const std::string& reason);
    std::map<std::string, Texture*> textures_;
    std::vector<FailedLoad> failed_;
};

}  // namespace engine
