/*
 * Breaks text into lines in one pass that adds up character advances and goes back to the last
 * blank when a line overflows. The pass calls the virtual advance and lineHeight, so a subclass
 * can change the metrics and keep the wrapping. One measurer is installed at a time; setInstance
 * destroys the previous one, so a reference from instance() must not be kept across it.
 */
#include "engine/TextMeasurer.h"

namespace engine {

namespace {

std::unique_ptr<TextMeasurer>& installed() {
    static std::unique_ptr<TextMeasurer> measurer = std::make_unique<FixedAdvanceMeasurer>();
    return measurer;
}

// Decodes one code point at `i`; an invalid byte counts as one replacement character.
char32_t decodeAt(const std::string& s, std::size_t i, std::size_t& len) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Number of continuation bytes the lead byte announces, or -1 for a byte that cannot start a
    // character.
    const int need = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    len = 1;
    if (need == 0) return b;
    if (need < 0 || i + static_cast<std::size_t>(need) >= s.size()) return 0xFFFD;
    // Keeps the lead byte's payload bits. For E2 80 A2, need is 2, the mask 0x0F leaves 2, and the
    // two following bytes make it 0x80, then 0x2022.
    char32_t cp = b & (0x3F >> need);
    for (int k = 1; k <= need; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            len = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    len = static_cast<std::size_t>(need) + 1;
    return cp;
}

}  // namespace

const TextMeasurer& TextMeasurer::instance() { return *installed(); }

void TextMeasurer::setInstance(std::unique_ptr<TextMeasurer> measurer) {
    // Null restores the default, so instance() still has an object to return.
    installed() = measurer ? std::move(measurer) : std::make_unique<FixedAdvanceMeasurer>();
}

float FixedAdvanceMeasurer::advance(const std::string&, float size, char32_t) const { return 0.5f * size; }

float FixedAdvanceMeasurer::lineHeight(const std::string&, float size) const { return 1.2f * size; }

TextLayout FixedAdvanceMeasurer::layout(const std::string& text, const std::string& font, float size,
                                        float wrapWidth) const {
    TextLayout out;
    out.lineHeight = lineHeight(font, size);

    std::size_t lineBegin = 0;
    float lineWidth = 0.f;
    // Last blank seen on the current line: where a wrap breaks, and the width before it.
    std::size_t blankAt = std::string::npos;
    float widthBeforeBlank = 0.f;

    auto finish = [&](std::size_t end, float width) {
        out.lines.push_back({lineBegin, end, width});
        if (width > out.width) out.width = width;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            finish(i, lineWidth);
            lineBegin = ++i;
            lineWidth = 0.f;
            blankAt = std::string::npos;
            continue;
        }
        std::size_t len = 1;
        const char32_t cp = decodeAt(text, i, len);
        const float adv = advance(font, size, cp);
        // The slack absorbs float rounding when a line fits exactly. The test i > lineBegin keeps
        // a first character wider than the wrap width from leaving an empty line before it.
        if (wrapWidth > 0.f && lineWidth + adv > wrapWidth + 1e-4f && i > lineBegin) {
            if (cp == U' ') {
                // The blank at the break is dropped.
                finish(i, lineWidth);
                i += len;
                lineBegin = i;
                lineWidth = 0.f;
                blankAt = std::string::npos;
                continue;
            }
            if (blankAt != std::string::npos) {
                // Size 10, wrap width 25, "ab cdef": e would reach 30, so the line ends at byte 2
                // with width 10; "cd" is measured again as 10 and the second line ends up 20 wide.
                finish(blankAt, widthBeforeBlank);
                lineBegin = blankAt + 1;
                // Re-measure what followed the blank on the new line.
                lineWidth = 0.f;
                for (std::size_t j = lineBegin; j < i;) {
                    std::size_t l = 1;
                    lineWidth += advance(font, size, decodeAt(text, j, l));
                    j += l;
                }
                blankAt = std::string::npos;
            } else {
                finish(i, lineWidth);
                lineBegin = i;
                lineWidth = 0.f;
            }
        }
        // Noted before the blank's advance is added, so a break here leaves it out of the width.
        if (cp == U' ') {
            blankAt = i;
            widthBeforeBlank = lineWidth;
        }
        lineWidth += adv;
        i += len;
    }
    // Runs after a final newline and for empty text too, so there is at least one line.
    finish(text.size(), lineWidth);
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

}  // namespace engine
