/*
 * Measures text from glyph advances that FreeType reads from font files. A font name goes through
 * FontRegistry to a file, faceFor() opens that file once, and advance() and lineHeight() scale its
 * font units to the asked size. If no face can be opened, both fall back to the base class's fixed
 * measures.
 */
#include "engine/FreeTypeMeasurer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "engine/FontRegistry.h"
#include "engine/Log.h"

namespace engine {

struct FreeTypeMeasurer::Face {
    FT_Face face = nullptr;
    float unitsPerEm = 1000.f;
    float height = 0.f;  // ascender - descender + line gap, font units
    std::unordered_map<char32_t, float> advances;  // font units
    ~Face() {
        // Closing the face needs its library alive, which is why the destructor below clears
        // faces_ before it ends FreeType.
        if (face) FT_Done_Face(face);
    }
};

FreeTypeMeasurer::FreeTypeMeasurer() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

FreeTypeMeasurer::~FreeTypeMeasurer() {
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// The pointer stays owned by faces_. Names that map to the same file share one face and its cached
// advances.
FreeTypeMeasurer::Face* FreeTypeMeasurer::faceFor(const std::string& font) const {
    if (!library_) return nullptr;
    const std::string& file = FontRegistry::getInstance().resolve(font).file;
    auto it = faces_.find(file);
    if (it != faces_.end()) return it->second.get();
    std::unique_ptr<Face> f;
    FT_Face face = nullptr;
    if (!file.empty() && FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face) == 0) {
        // Only scalable faces have a meaningful units_per_EM, which the later divisions need to be
        // above zero.
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
            f = std::make_unique<Face>();
            f->face = face;
            f->unitsPerEm = static_cast<float>(face->units_per_EM);
            // FreeType's `height` is the face's ascender - descender + line gap.
            f->height = static_cast<float>(face->height);
        } else {
            FT_Done_Face(face);
        }
    }
    if (!f) engine::log("FreeTypeMeasurer: cannot open font file \"%s\"", file.c_str());
    Face* raw = f.get();
    // A null is stored as well, so a file that fails is neither reopened nor logged again.
    faces_[file] = std::move(f);
    return raw;
}

TextLayout FreeTypeMeasurer::layout(const std::string& text, const std::string& font, float size,
                                    float wrapWidth) const {
    const auto& entry = FontRegistry::getInstance().resolve(font);
    // The size is swapped here, before the base lays out the text, so wrapping and line heights
    // use the mapped size too.
    return FixedAdvanceMeasurer::layout(text, font, entry.isBitmap() ? entry.pointSize : size, wrapWidth);
}

// Advances are cached unscaled, so one entry serves all sizes: 1024 units in a face of 2048 per em
// at size 20 give 1024 * 20 / 2048 = 10.
float FreeTypeMeasurer::advance(const std::string& font, float size, char32_t codePoint) const {
    Face* f = faceFor(font);
    if (!f) return FixedAdvanceMeasurer::advance(font, size, codePoint);
    auto it = f->advances.find(codePoint);
    if (it == f->advances.end()) {
        // Glyph 0 is the font's fallback glyph, used when the character is missing.
        const FT_UInt glyph = FT_Get_Char_Index(f->face, static_cast<FT_ULong>(codePoint));
        FT_Fixed adv = 0;
        float units = 0.f;
        // FT_LOAD_NO_SCALE makes FreeType return font units. On an error the width stays 0, and
        // that 0 is cached.
        if (FT_Get_Advance(f->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &adv) == 0) {
            units = static_cast<float>(adv);
        }
        it = f->advances.emplace(codePoint, units).first;
    }
    return it->second * size / f->unitsPerEm;
}

float FreeTypeMeasurer::lineHeight(const std::string& font, float size) const {
    Face* f = faceFor(font);
    if (!f || f->height <= 0.f) return FixedAdvanceMeasurer::lineHeight(font, size);
    return f->height * size / f->unitsPerEm;
}

bool installFreeTypeMeasurer() {
    auto m = std::make_unique<FreeTypeMeasurer>();
    if (!m->isReady()) {
        engine::log("FreeTypeMeasurer: FreeType did not start; keeping fixed advances");
        return false;
    }
    // Ownership moves to TextMeasurer only after the ready check, so a failed start leaves the
    // current measurer in place.
    TextMeasurer::setInstance(std::move(m));
    return true;
}

}  // namespace engine
