#pragma once

#include <string>

#include "engine/Types.h"
#include "engine/render/RenderImage.h"

namespace engine {
class Texture;
}

// Small pictures made with Cairo for the renderer's tests, and colour checks.
namespace rendertest {

// A w x h picture in four quadrants: top-left, top-right, bottom-left, bottom-right (picture rows
// top-down), added to the texture cache under `key`.
engine::Texture* quadrantTexture(const std::string& key, int w, int h, const engine::Color4B& tl,
                                 const engine::Color4B& tr, const engine::Color4B& bl, const engine::Color4B& br);
// A square picture with a `border`-wide frame of one colour around a centre of another.
engine::RenderImage framedPicture(int side, int border, const engine::Color4B& frame, const engine::Color4B& centre);

bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3);
std::string text(const engine::Color4B& c);

// The box of pixels that differ from `background` (image rows top-down); empty when none.
struct Ink {
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    bool empty() const { return maxX < minX; }
};
Ink inkBox(const engine::RenderImage& image, const engine::Color4B& background);

}  // namespace rendertest
