#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Texture;

// A picture drawn stretched around a centre rectangle (cap insets), so its corners keep their size.
// Retains its texture.
class NineSliceSprite : public Node {
public:
    // For a ".9.png" the insets come from its 9-patch border, which is stripped; other files, and
    // borders without valid markers, slice at thirds.
    static NineSliceSprite* create(const std::string& file);
    // capInsets: the centre rectangle in picture pixels, origin top-left; a zero rect slices at thirds.
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets);
    bool initWithFile(const std::string& file, const Rect& capInsets);
    bool initWithFile(const std::string& file);
    ~NineSliceSprite() override;
    const char* kindName() const override { return "NineSliceSprite"; }

    // The drawn size; the picture's size until set.
    void setContentSize(const Size& size) override;
    const Rect& getCapInsets() const { return capInsets_; }
    void setCapInsets(const Rect& insets);
    // The picture's own size (without a 9-patch border).
    const Size& getOriginalSize() const { return originalSize_; }
    Texture* getTexture() const { return texture_; }
    const std::string& getTextureName() const { return textureName_; }
    // The part of the texture in use (the picture without its border), pixels, origin top-left.
    const Rect& getTextureRect() const { return textureRect_; }

protected:
    NineSliceSprite() = default;
    void dumpProperties(std::string& out, const DumpOptions& options) const override;

private:
    bool load(const std::string& file, bool ninePatch, const Rect& capInsets);

    Texture* texture_ = nullptr;
    std::string textureName_;
    Rect textureRect_;
    Size originalSize_;
    Rect capInsets_;
};

}  // namespace engine
