#pragma once

#include <string>

#include "engine/Bytes.h"
#include "engine/Types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

// A drawn picture: RGBA, rows top-down (row 0 is the top of the window). Owns its Cairo surface;
// move-only.
class RenderImage {
public:
    RenderImage() = default;
    RenderImage(int width, int height);
    ~RenderImage();
    RenderImage(RenderImage&& other) noexcept;
    RenderImage& operator=(RenderImage&& other) noexcept;
    RenderImage(const RenderImage&) = delete;
    RenderImage& operator=(const RenderImage&) = delete;

    bool isValid() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Straight (not premultiplied) colour; transparent black outside the picture.
    Color4B pixel(int x, int y) const;
    // The pixel under a point in world coordinates (origin bottom-left, y up).
    Color4B pixelAtWorld(float x, float y) const;
    // Every pixel, RGBA8, rows top-down.
    Bytes rgba() const;

    bool encodePng(Bytes& out) const;
    // Written through a temporary file and a rename; false on any failure.
    bool writePng(const std::string& path) const;

    cairo_surface_t* surface() const { return surface_; }

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
