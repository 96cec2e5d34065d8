#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TextLine {
    std::size_t begin = 0;  // byte range in the text
    std::size_t end = 0;
    float width = 0.f;
};

struct TextLayout {
    std::vector<TextLine> lines;  // an empty text gives one empty line
    float width = 0.f;            // widest line
    float lineHeight = 0.f;
    float height = 0.f;           // lines x line height
};

// Lays text out into lines: "\n" breaks, a wrap width > 0 wraps greedily at blanks and breaks a word
// longer than the width at the last character that fits. Invalid UTF-8 bytes count as one character.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextLayout layout(const std::string& text, const std::string& font, float size,
                              float wrapWidth) const = 0;

    // The installed measurer: a fixed-advance one until the font service installs FreeType.
    static const TextMeasurer& instance();
    static void setInstance(std::unique_ptr<TextMeasurer> measurer);
};

// 0.5 x size per character, line height 1.2 x size.
class FixedAdvanceMeasurer : public TextMeasurer {
public:
    TextLayout layout(const std::string& text, const std::string& font, float size,
                      float wrapWidth) const override;

protected:
    // The advance of the code point at [begin, end) of the text; subclasses measure real glyphs.
    virtual float advance(const std::string& font, float size, char32_t codePoint) const;
    virtual float lineHeight(const std::string& font, float size) const;
    friend class TextMeasurerTestAccess;
};

}  // namespace engine
