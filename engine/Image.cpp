/*
 * Turns PNG or JPEG bytes into tightly packed RGBA8 pixels. Loading from a file resolves the path,
 * checks the size, reads the bytes and then takes the same route as in-memory data: the leading
 * bytes choose libpng or libjpeg, and the decoder fills local buffers that replace the image's
 * fields only on success. Both decoders check the picture's sides before allocating pixels, and
 * report failure as false plus an error text.
 */
#include "engine/Image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "engine/FileUtils.h"

namespace engine {

namespace {

bool isPng(const std::uint8_t* d, std::size_t n) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return n >= 8 && std::memcmp(d, sig, 8) == 0;
}

// libpng stops after the last data chunk, so a download cut before the end marker still decodes:
// an image without its IEND chunk counts as truncated.
bool hasPngEnd(const std::uint8_t* d, std::size_t n) {
    static const std::uint8_t iend[8] = {0, 0, 0, 0, 'I', 'E', 'N', 'D'};
    // The end chunk takes 12 bytes with its 4-byte checksum, so the search starts at n - 12. With
    // n = 100 it tries 88 first and walks back to 8, just past the signature, so bytes appended
    // after the chunk don't hide it. Under 12 bytes the loop doesn't run.
    for (std::size_t i = n >= 12 ? n - 12 : 0; i + 1 > 8; --i) {
        if (i + 8 <= n && std::memcmp(d + i, iend, 8) == 0) return true;
    }
    return false;
}

bool isJpeg(const std::uint8_t* d, std::size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

struct JpegError {
    // Must stay the first member: the handlers get a jpeg_error_mgr pointer and cast it back to
    // JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default error exit ends the process; this one saves the text and jumps back into
// decodeJpeg, since libjpeg doesn't expect the call to return.
void jpegFail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
    // libjpeg pads a short file with grey and only warns; a truncated download must fail instead.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

// Plain C state only between setjmp and longjmp; the pixels go to a buffer the caller owns.
bool decodeJpeg(const std::uint8_t* data, std::size_t len, Bytes& pixels, int& w, int& h, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error, which fills the table with defaults and would overwrite these
    // handlers.
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = std::string("bad JPEG: ") + err.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(len));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > Image::kMaxSide ||
        cinfo.image_height > Image::kMaxSide) {
        jpeg_destroy_decompress(&cinfo);
        error = "picture too large";
        return false;
    }
    // libjpeg-turbo writes 255 into the fourth byte of each pixel, so a JPEG comes out opaque and
    // the caller's alpha flag stays false.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    pixels.resize(stride * static_cast<std::size_t>(h));
    while (cinfo.output_scanline < cinfo.output_height) {
        // Rows lie end to end: a width of 100 gives a stride of 400, so row 3 starts at byte 1200.
        JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (err.truncated) break;
    }
    // Finishing after an early break would raise an error for the unread rows. When all rows were
    // read it still consumes input up to the end marker, so truncated can turn true here and is
    // tested again below.
    if (!err.truncated) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (err.truncated) {
        error = "truncated JPEG";
        return false;
    }
    return true;
}

bool decodePng(const std::uint8_t* data, std::size_t len, Bytes& pixels, int& w, int& h, bool& alpha,
               std::string& error) {
    if (!hasPngEnd(data, len)) {
        error = "truncated PNG";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, len)) {
        error = std::string("bad PNG: ") + image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(Image::kMaxSide) ||
        image.height > static_cast<png_uint_32>(Image::kMaxSide)) {
        png_image_free(&image);
        error = "picture too large";
        return false;
    }
    // Read the file's own alpha flag before the next line replaces format with the one wanted for
    // output.
    alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("bad PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return true;
}

}  // namespace

bool Image::initWithImageData(const std::uint8_t* data, std::size_t len) {
    width_ = height_ = 0;
    hasAlpha_ = false;
    pixels_.clear();
    error_.clear();
    if (!data || len == 0) {
        error_ = "no data";
        return false;
    }
    if (len > kMaxInput) {
        error_ = "input too large";
        return false;
    }
    Bytes pixels;
    int w = 0, h = 0;
    bool alpha = false;
    bool ok;
    if (isPng(data, len)) {
        ok = decodePng(data, len, pixels, w, h, alpha, error_);
    } else if (isJpeg(data, len)) {
        ok = decodeJpeg(data, len, pixels, w, h, error_);
    } else {
        error_ = "not a PNG or JPEG picture";
        ok = false;
    }
    if (!ok) return false;
    width_ = w;
    height_ = h;
    hasAlpha_ = alpha;
    pixels_.swap(pixels);
    return true;
}

bool Image::initWithFile(const std::string& path) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        error_ = "file not found";
        return false;
    }
    if (FileUtils::getInstance()->getFileSize(full) > static_cast<long long>(kMaxInput)) {
        error_ = "input too large";
        return false;
    }
    Bytes data;
    if (!FileUtils::getInstance()->getDataFromFile(full, data)) {
        error_ = "file not readable";
        return false;
    }
    return initWithImageData(data.data(), data.size());
}

}  // namespace engine
