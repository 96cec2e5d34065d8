/*
 * Encodes small pictures in memory with libpng and libjpeg, so decoders get real files without any
 * on disk. Both functions build raw pixels, run the encoder and return the encoded bytes; the PNG
 * is one flat colour, the JPEG a pattern that changes with x and y.
 */
#include "support/TestImages.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace testimages {

engine::Bytes png(int width, int height, std::uint32_t rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Red sits in the top byte: 0xff8800ff gives ff, 88, 00, ff.
        pixels[i] = rgba >> 24;
        pixels[i + 1] = (rgba >> 16) & 0xff;
        pixels[i + 2] = (rgba >> 8) & 0xff;
        pixels[i + 3] = rgba & 0xff;
    }
    // The first call has no buffer and only reports the size needed; the second one writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("png size");
    engine::Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("png write");
    // The second call stores the bytes really written in size, so the buffer is cut to that.
    out.resize(size);
    return out;
}

engine::Bytes jpeg(int width, int height) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The cast wraps at 256: x = 37 gives 259, stored as 3.
            row[x * 3] = static_cast<unsigned char>(x * 7);
            row[x * 3 + 1] = static_cast<unsigned char>(y * 5);
            row[x * 3 + 2] = 128;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    engine::Bytes out(buffer, buffer + size);
    // jpeg_mem_dest allocated this buffer with malloc and leaves freeing it to the caller, after
    // the copy above.
    std::free(buffer);
    return out;
}

std::string asString(const engine::Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace testimages
