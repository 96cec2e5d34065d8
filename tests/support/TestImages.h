#pragma once

#include <cstdint>
#include <string>

#include "engine/Bytes.h"

// Encoded pictures for decoder and cache tests, made with the real encoders.
namespace testimages {

// An RGBA PNG of the given size filled with one colour.
engine::Bytes png(int width, int height, std::uint32_t rgba = 0xff8800ffu);
// An RGB JPEG of the given size.
engine::Bytes jpeg(int width, int height);
std::string asString(const engine::Bytes& b);

}  // namespace testimages
