#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Bytes.h"
#include "engine/render/RenderImage.h"

// How far a drawn picture may stray from its committed one: a pixel differs when any channel is off
// by more than `channel`; the pictures match while at most `share` of the pixels differ.
struct PictureTolerance {
    int channel = 24;
    double share = 0.004;
};

struct PictureDifference {
    bool sameSize = false;
    long differing = 0;
    long total = 0;
    int worstChannel = 0;
};

// Both RGBA8, rows top-down. Fully transparent pixels match whatever their colour.
PictureDifference comparePictures(const engine::Bytes& a, int aw, int ah, const engine::Bytes& b, int bw, int bh,
                                  int channelTolerance);

// Compares with tests/golden/<goldenFile> (a PNG); ZARVEL_UPDATE_GOLDEN=1 rewrites it. On a mismatch
// the drawn picture is kept in the temporary folder and named in the message.
::testing::AssertionResult pictureMatches(const engine::RenderImage& image, const std::string& goldenFile,
                                          const PictureTolerance& tolerance = PictureTolerance());
