/*
 * Owns a Cairo ARGB surface and reads it back as straight RGBA or PNG. A failed or empty
 * construction leaves no surface and zero size, and the readers then give transparent black, no
 * bytes or false. rgba and pixelAtWorld go through pixel, and writePng through encodePng.
 */
#include "engine/render/RenderImage.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "engine/FileUtils.h"

namespace engine {

RenderImage::RenderImage(int width, int height) {
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface, not a null pointer.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    surface_ = s;
    width_ = width;
    height_ = height;
}

RenderImage::~RenderImage() {
    if (surface_) cairo_surface_destroy(surface_);
}

RenderImage::RenderImage(RenderImage&& other) noexcept
    : surface_(other.surface_), width_(other.width_), height_(other.height_) {
    // The source must let go, or both destructors would release the surface.
    other.surface_ = nullptr;
    other.width_ = other.height_ = 0;
}

RenderImage& RenderImage::operator=(RenderImage&& other) noexcept {
    // Without this test a self-move would destroy the surface it keeps.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = other.surface_;
        width_ = other.width_;
        height_ = other.height_;
        other.surface_ = nullptr;
        other.width_ = other.height_ = 0;
    }
    return *this;
}

Color4B RenderImage::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // Finishes pending drawing before the bytes are read directly.
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t argb;
    std::memcpy(&argb, row + 4 * x, 4);
    const unsigned a = argb >> 24;
    // No colour can be recovered at zero alpha, and the division below would fail.
    if (a == 0) return Color4B(0, 0, 0, 0);
    // Cairo keeps premultiplied colour in native-endian words.
    auto un = [a](unsigned v) { return static_cast<std::uint8_t>((v * 255 + a / 2) / a); };
    // A stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
    return Color4B(un((argb >> 16) & 0xff), un((argb >> 8) & 0xff), un(argb & 0xff), static_cast<std::uint8_t>(a));
}

Color4B RenderImage::pixelAtWorld(float x, float y) const {
    // Floor, unlike a plain cast, sends -0.5 to -1 and so outside the picture. At height 100, y =
    // 0.5 is row 99.
    return pixel(static_cast<int>(std::floor(x)), height_ - 1 - static_cast<int>(std::floor(y)));
}

Bytes RenderImage::rgba() const {
    Bytes out(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Color4B c = pixel(x, y);
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * width_ + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return out;
}

bool RenderImage::encodePng(Bytes& out) const {
    out.clear();
    if (!surface_) return false;
    // Cairo delivers the PNG in chunks, and the closure pointer carries the output buffer.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        Bytes* b = static_cast<Bytes*>(closure);
        b->insert(b->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    return cairo_surface_write_to_png_stream(surface_, write, &out) == CAIRO_STATUS_SUCCESS;
}

bool RenderImage::writePng(const std::string& path) const {
    Bytes png;
    if (!encodePng(png)) return false;
    return FileUtils::getInstance()->writeDataToFile(png, path);
}

}  // namespace engine
