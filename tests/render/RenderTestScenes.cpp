/*
 * Paints small colour-block pictures with Cairo and measures rendered ones for the renderer's
 * tests. The painters open a Cairo context on a RenderImage's surface, lay down rectangles and
 * destroy the context before handing the picture on. A picture meant as a texture goes through PNG
 * bytes and an Image into the texture cache, and failing to encode or decode gives a null texture.
 */
#include "tests/render/RenderTestScenes.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace rendertest {

namespace {
void fill(cairo_t* cr, const Color4B& c, double x, double y, double w, double h) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

Texture* toTexture(const RenderImage& picture, const std::string& key) {
    Bytes png;
    if (!picture.encodePng(png)) return nullptr;
    RefPtr<Image> image(new Image());
    // Gives up the reference from creation; the RefPtr keeps the image alive for the calls below.
    image->release();
    if (!image->initWithImageData(png.data(), png.size())) return nullptr;
    return TextureCache::getInstance()->addImage(image.get(), key);
}
}  // namespace

Texture* quadrantTexture(const std::string& key, int w, int h, const Color4B& tl, const Color4B& tr,
                         const Color4B& bl, const Color4B& br) {
    RenderImage picture(w, h);
    cairo_t* cr = cairo_create(picture.surface());
    // SOURCE replaces pixels, alpha included, so a translucent colour is not blended with what was
    // there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    fill(cr, tl, 0, 0, w / 2.0, h / 2.0);
    fill(cr, tr, w / 2.0, 0, w / 2.0, h / 2.0);
    fill(cr, bl, 0, h / 2.0, w / 2.0, h / 2.0);
    fill(cr, br, w / 2.0, h / 2.0, w / 2.0, h / 2.0);
    cairo_destroy(cr);
    return toTexture(picture, key);
}

RenderImage framedPicture(int side, int border, const Color4B& frame, const Color4B& centre) {
    RenderImage picture(side, side);
    cairo_t* cr = cairo_create(picture.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    fill(cr, frame, 0, 0, side, side);
    fill(cr, centre, border, border, side - 2 * border, side - 2 * border);
    cairo_destroy(cr);
    return picture;
}

bool near(const Color4B& a, const Color4B& b, int tolerance) {
    // The limit is inclusive and per channel: with tolerance 3, a red of 252 matches 255 but 251
    // does not.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

std::string text(const Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

Ink inkBox(const RenderImage& image, const Color4B& background) {
    Ink ink;
    // The minimums start past the last column and row and the maximums at -1, so the first inked
    // pixel sets all four.
    ink.minX = image.width();
    ink.minY = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixel(x, y), background, 8)) continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

}  // namespace rendertest
