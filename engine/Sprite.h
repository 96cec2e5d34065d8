#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Texture;

// A picture, or without one a rectangle in its colour. Retains its texture; the texture cache owns it.
class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the file is missing or does not decode.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    ~Sprite() override;
    const char* kindName() const override { return "Sprite"; }

    // Rect = whole picture, content size = its size. False (and no change) when the file fails.
    bool setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_; }
    // The file the texture came from ("" without one), for dumps and tests.
    const std::string& getTextureName() const { return textureName_; }

    // Pixels, origin top-left; also sets the content size to the rect's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool on) { flippedX_ = on; }
    void setFlippedY(bool on) { flippedY_ = on; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

protected:
    Sprite();
    void dumpProperties(std::string& out, const DumpOptions& options) const override;
    void replaceTexture(Texture* texture, const std::string& name);

private:
    template <typename Init>
    static Sprite* make(Init init);

    Texture* texture_ = nullptr;
    std::string textureName_;
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
