/*
 * Maps a font file name to a Cairo face and its ascender ratio. The first request opens the file
 * through FreeType; a failure stores the sans fallback under the same name, so later requests
 * neither retry nor log again. Returned references stay valid, since map entries do not move and
 * none is erased.
 */
#include "engine/render/RenderFontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>
#include <cairo.h>

#include "engine/Log.h"

namespace engine {

namespace {
// Only its address matters, as the key under which Cairo holds the FreeType face.
cairo_user_data_key_t kFaceKey;

void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }
}  // namespace

RenderFontCache& RenderFontCache::getInstance() {
    // Never destroyed: Cairo's font cache may still reference the faces at exit.
    static RenderFontCache* cache = new RenderFontCache();
    return *cache;
}

RenderFontCache::RenderFontCache() {
    FT_Library lib = nullptr;
    // On failure library_ stays null and every file gets the fallback face.
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

const RenderFontCache::Font& RenderFontCache::fontForFile(const std::string& file) {
    auto it = fonts_.find(file);
    if (it != fonts_.end()) return it->second;
    Font font;
    FT_Face ft = nullptr;
    if (library_ && !file.empty() &&
        FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &ft) == 0) {
        if (FT_IS_SCALABLE(ft) && ft->units_per_EM > 0) {
            cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
            // The FreeType face lives exactly as long as Cairo's face.
            if (cairo_font_face_set_user_data(face, &kFaceKey, ft, doneFace) == CAIRO_STATUS_SUCCESS) {
                font.face = face;
                font.ascender = static_cast<float>(ft->ascender) / static_cast<float>(ft->units_per_EM);
                // Cairo's face closes it from now on; the FT_Done_Face below must not.
                ft = nullptr;
            } else {
                cairo_font_face_destroy(face);
            }
        }
        if (ft) FT_Done_Face(ft);
    }
    if (!font.face) {
        engine::log("Renderer: cannot open font file \"%s\"; drawing with the default sans font", file.c_str());
        font.face = cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        font.ascender = 0.8f;
    }
    return fonts_.emplace(file, font).first->second;
}

}  // namespace engine
