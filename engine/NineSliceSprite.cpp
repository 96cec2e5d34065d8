/*
 * Loads a picture and works out the centre rectangle around which it stretches. Both create
 * overloads pass through initWithFile to load, which retains the texture and sets the texture
 * rectangle, original size and cap insets. For a 9-patch name the insets are read from marker
 * pixels in the top row and left column. When those markers or the given insets are unusable,
 * thirds of the original size take their place.
 */
#include "engine/NineSliceSprite.h"

#include <new>

#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// The length test comes first, since s.size() - suffix.size() would wrap around for a shorter
// string.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A marker is opaque black. Pixels take four bytes each, row by row: at width 10, (3, 2) starts at
// byte 92. A position past the end of the data counts as unmarked.
bool isMarker(const Texture* tex, int x, int y) {
    const Bytes& px = tex->getPixels();
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(tex->getPixelsWide()) +
                     static_cast<std::size_t>(x)) * 4;
    if (i + 3 >= px.size()) return false;
    return px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0 && px[i + 3] == 255;
}

// One run of markers along the border row or column, in picture coordinates (border excluded).
// Gaps or a missing run make the border invalid.
bool markerRun(const Texture* tex, bool horizontal, float& start, float& length) {
    int n = horizontal ? tex->getPixelsWide() : tex->getPixelsHigh();
    int first = -1, last = -1;
    // Both corners are skipped. Markers at 4, 5 and 6 give start 3 and length 3, as border pixel 0
    // is not part of the picture.
    for (int i = 1; i < n - 1; ++i) {
        bool on = horizontal ? isMarker(tex, i, 0) : isMarker(tex, 0, i);
        if (!on) continue;
        if (first < 0) first = i;
        else if (last != i - 1) return false;
        last = i;
    }
    if (first < 0) return false;
    start = static_cast<float>(first - 1);
    length = static_cast<float>(last - first + 1);
    return true;
}

// A 90 by 60 picture gives origin (30, 20) and size 30 by 20.
Rect thirds(const Size& s) { return Rect(s.width / 3.f, s.height / 3.f, s.width / 3.f, s.height / 3.f); }
}  // namespace

NineSliceSprite::~NineSliceSprite() {
    if (texture_) texture_->release();
}

NineSliceSprite* NineSliceSprite::create(const std::string& file) {
    return finishCreate(new (std::nothrow) NineSliceSprite(), [&](NineSliceSprite* s) { return s->initWithFile(file); });
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    return finishCreate(new (std::nothrow) NineSliceSprite(), [&](NineSliceSprite* s) { return s->initWithFile(file, capInsets); });
}

bool NineSliceSprite::initWithFile(const std::string& file) {
    return load(file, endsWith(file, ".9.png"), Rect::ZERO);
}

bool NineSliceSprite::initWithFile(const std::string& file, const Rect& capInsets) {
    return load(file, false, capInsets);
}

bool NineSliceSprite::load(const std::string& file, bool ninePatch, const Rect& capInsets) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    Texture* tex = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
    // A one-pixel border on each side must leave at least one pixel of picture.
    if (ninePatch && (w < 3 || h < 3)) return false;
    tex->retain();
    texture_ = tex;
    textureName_ = file;
    if (ninePatch) {
        textureRect_ = Rect(1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2));
        originalSize_ = textureRect_.size;
        Rect centre;
        // Both runs must be valid; a half-filled centre is dropped in favour of thirds.
        if (markerRun(tex, true, centre.origin.x, centre.size.width) &&
            markerRun(tex, false, centre.origin.y, centre.size.height))
            capInsets_ = centre;
        else
            capInsets_ = thirds(originalSize_);
    } else {
        textureRect_ = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
        originalSize_ = textureRect_.size;
        capInsets_ = capInsets;
        if (capInsets_.size.width <= 0.f || capInsets_.size.height <= 0.f) capInsets_ = thirds(originalSize_);
    }
    Node::setContentSize(originalSize_);
    return true;
}

void NineSliceSprite::setContentSize(const Size& size) { Node::setContentSize(size); }

void NineSliceSprite::setCapInsets(const Rect& insets) {
    // The fallback uses the original size, not the current content size, so stretching does not
    // shift the insets.
    capInsets_ = (insets.size.width <= 0.f || insets.size.height <= 0.f) ? thirds(originalSize_) : insets;
}

void NineSliceSprite::dumpProperties(std::string& out, const DumpOptions&) const {
    out += " texture=\"" + textureName_ + "\" insets=(" + dumpNumber(capInsets_.origin.x) + "," +
           dumpNumber(capInsets_.origin.y) + "," + dumpNumber(capInsets_.size.width) + "," +
           dumpNumber(capInsets_.size.height) + ")";
}

}  // namespace engine
