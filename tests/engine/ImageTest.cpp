/*
 * Feeds encoded byte buffers to Image::initWithImageData and compares the return value, size,
 * alpha flag, pixel count and error text with what each case expects. The table mixes good
 * pictures, pictures at or past the limits, and cut, damaged or foreign data. Small helpers derive
 * the bad buffers from valid ones. Two further tests pin the channel order and the reset of an
 * Image that is used twice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/TestImages.h"
#include "engine/Image.h"

using engine::Bytes;
using engine::Image;

namespace {

struct DecodeCase {
    const char* name;
    // Called inside the loop, so a case's buffer exists only while that case runs.
    std::function<Bytes()> bytes;
    bool ok;
    int width;
    int height;
    bool alpha;
};

// Takes a copy, so the caller's buffer stays whole. Cutting 12 bytes from a PNG removes exactly
// its closing IEND chunk (length, type and CRC, 4 bytes each).
Bytes truncated(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

// XOR with a non-zero value is sure to change the byte; at must be below b.size(). In a PNG, size
// - 20 lies before the 12-byte IEND and the preceding 4-byte CRC, so it hits chunk data.
Bytes withFlippedByte(Bytes b, std::size_t at) {
    b[at] ^= 0x5a;
    return b;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(ImageTest, DecodesOnlyWholePngAndJpegWithinLimits) {
    const DecodeCase cases[] = {
        {"png", [] { return testimages::png(4, 3, 0x10203080u); }, true, 4, 3, true},
        {"jpeg", [] { return testimages::jpeg(8, 6); }, true, 8, 6, false},
        {"png at the side limit", [] { return testimages::png(4096, 1); }, true, 4096, 1, true},
        {"png one past the side limit", [] { return testimages::png(4097, 1); }, false, 0, 0, false},
        {"jpeg past the side limit", [] { return testimages::jpeg(4100, 2); }, false, 0, 0, false},
        {"truncated png", [] { auto b = testimages::png(64, 64); return truncated(b, b.size() / 2); }, false, 0, 0, false},
        {"png without its end", [] { auto b = testimages::png(16, 16); return truncated(b, b.size() - 12); }, false, 0, 0, false},
        {"png with a damaged data chunk", [] { auto b = testimages::png(16, 16); return withFlippedByte(b, b.size() - 20); }, false, 0, 0, false},
        {"truncated jpeg", [] { auto b = testimages::jpeg(64, 64); return truncated(b, b.size() / 2); }, false, 0, 0, false},
        {"png signature only", [] { return truncated(testimages::png(2, 2), 8); }, false, 0, 0, false},
        {"html error page", [] { return text("<!DOCTYPE html><html><body>404 Not Found</body></html>"); }, false, 0, 0, false},
        {"bmp", [] { return text("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"); }, false, 0, 0, false},
        {"empty", [] { return Bytes(); }, false, 0, 0, false},
        {"over 16 MiB of input", [] { auto b = testimages::png(2, 2); b.resize(Image::kMaxInput + 1, 0); return b; }, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes in = c.bytes();
        Image image;
        EXPECT_EQ(image.initWithImageData(in.data(), in.size()), c.ok);
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
        EXPECT_EQ(image.hasAlpha(), c.alpha);
        // Four bytes per pixel: 4 x 3 gives 48. A failed case expects 0 x 0, so its pixel buffer
        // must be empty.
        EXPECT_EQ(image.getPixels().size(), static_cast<std::size_t>(c.width) * c.height * 4);
        EXPECT_EQ(image.getError().empty(), c.ok);
    }
}

TEST(ImageTest, PngPixelsAreRgbaTopRowFirst) {
    const Bytes in = testimages::png(3, 2, 0x11223344u);
    Image image;
    ASSERT_TRUE(image.initWithImageData(in.data(), in.size()));
    const Bytes& px = image.getPixels();
    EXPECT_EQ(px[0], 0x11);
    EXPECT_EQ(px[1], 0x22);
    EXPECT_EQ(px[2], 0x33);
    EXPECT_EQ(px[3], 0x44);
}

TEST(ImageTest, FailedDecodeClearsAnEarlierPicture) {
    const Bytes good = testimages::png(5, 5);
    const Bytes bad = text("<html>");
    Image image;
    ASSERT_TRUE(image.initWithImageData(good.data(), good.size()));
    EXPECT_FALSE(image.initWithImageData(bad.data(), bad.size()));
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_TRUE(image.getPixels().empty());
}
