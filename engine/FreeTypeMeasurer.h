#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/TextMeasurer.h"

namespace engine {

// Measures with the real glyph advances of the font the font map gives for a game font name:
// FreeType, hinting off, advances only (no kerning), the font's fallback glyph for a missing one,
// line height = ascender - descender + line gap. A bitmap ".fnt" name measures at its mapped point
// size whatever size is passed. When no font file can be opened it measures like its base.
// Main thread only.
class FreeTypeMeasurer : public FixedAdvanceMeasurer {
public:
    FreeTypeMeasurer();
    ~FreeTypeMeasurer() override;
    bool isReady() const { return library_ != nullptr; }

    TextLayout layout(const std::string& text, const std::string& font, float size,
                      float wrapWidth) const override;

protected:
    float advance(const std::string& font, float size, char32_t codePoint) const override;
    float lineHeight(const std::string& font, float size) const override;

private:
    struct Face;
    Face* faceFor(const std::string& font) const;

    void* library_ = nullptr;  // FT_Library
    mutable std::map<std::string, std::unique_ptr<Face>> faces_;  // by font file; null = unusable
};

// Installs a FreeTypeMeasurer as the text measurer (the app at launch, the test harness at set-up).
// False, with the fixed-advance measurer kept, when FreeType cannot start.
bool installFreeTypeMeasurer();

}  // namespace engine
