#pragma once

#include <map>
#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace engine {

// Cairo font faces for font files, opened once through FreeType and kept for the process (Cairo's
// own caches may hold a face past any owner, so faces are never torn down early). Main thread only.
class RenderFontCache {
public:
    static RenderFontCache& getInstance();

    struct Font {
        cairo_font_face_t* face = nullptr;  // owned by the cache
        float ascender = 0.f;               // per unit of em size
    };
    // The face for a font file; a face of Cairo's default sans font when the file cannot be opened.
    const Font& fontForFile(const std::string& file);

private:
    RenderFontCache();
    void* library_ = nullptr;  // FT_Library
    std::map<std::string, Font> fonts_;
};

}  // namespace engine
