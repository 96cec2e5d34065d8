/*
 * Turns a string, a font and a size into measured lines and keeps the node's content size in step
 * with them. The create functions funnel through make into initWith, which stores the settings and
 * runs the first relayout; setters that affect measuring change their field and run it again.
 * Alignment and colour are not part of the measurement: lineOrigin and getDrawnColor work from the
 * current fields whenever they are asked.
 */
#include "engine/Label.h"

#include <cstdlib>
#include <fstream>
#include <new>

#include "engine/Utf8.h"

namespace engine {

namespace {
// Reads only the first line, which must start with "info ". The space in " size=" keeps a longer
// key that merely ends in "size=" from matching. A value of -24 gives 24; an unreadable file, a
// missing key or a value that parses to 0 gives 32.
float bmFontSize(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    if (in && std::getline(in, line) && line.compare(0, 5, "info ") == 0) {
        std::size_t at = line.find(" size=");
        if (at != std::string::npos) {
            float size = std::strtof(line.c_str() + at + 6, nullptr);
            if (size < 0) size = -size;  // some tools write negative sizes
            if (size > 0) return size;
        }
    }
    return 32.f;
}
}  // namespace

Label* Label::make(FontKind kind, const std::string& text, const std::string& font, float size,
                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return finishCreate(new (std::nothrow) Label(), [&](Label* l) { return l->initWith(kind, text, font, size, dimensions, h, v); });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size, const Size& dimensions,
                            TextHAlignment h, TextVAlignment v) {
    return make(FontKind::TTF, text, fontFile, size, dimensions, h, v);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment h,
                               float maxLineWidth) {
    // The height of 0 keeps the content size following the measured text, even when maxLineWidth
    // is set.
    return make(FontKind::BMFont, text, fntFile, bmFontSize(fntFile), Size(maxLineWidth, 0.f), h,
                TextVAlignment::Top);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float size,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return make(FontKind::System, text, fontName, size, dimensions, h, v);
}

bool Label::initWith(FontKind kind, const std::string& text, const std::string& font, float size,
                     const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    kind_ = kind;
    text_ = text;
    font_ = font;
    fontSize_ = size;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

std::size_t Label::getStringLength() const { return utf8::count(text_); }

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    relayout();
}

// Each channel is scaled in integers and rounds down: 200 under a displayed 128 gives 25600 / 255
// = 100. Alpha is the text colour's own, unscaled.
Color4B Label::getDrawnColor() const {
    Color3B d = getDisplayedColor();
    return Color4B(static_cast<std::uint8_t>(textColor_.r * d.r / 255), static_cast<std::uint8_t>(textColor_.g * d.g / 255),
                   static_cast<std::uint8_t>(textColor_.b * d.b / 255), textColor_.a);
}

void Label::relayout() {
    layout_ = TextMeasurer::instance().layout(displayedText(), font_, fontSize_, dimensions_.width);
    // A width alone still goes to the measurer above, but the box replaces the measured extent
    // only when both sides are positive.
    if (dimensions_.width > 0.f && dimensions_.height > 0.f)
        setContentSize(dimensions_);
    else
        setContentSize(Size(layout_.width, layout_.height));
}

Vec2 Label::lineOrigin(std::size_t i) const {
    const Size& box = getContentSize();
    float lineW = i < layout_.lines.size() ? layout_.lines[i].width : 0.f;
    float x = 0.f;
    if (hAlign_ == TextHAlignment::Center) x = (box.width - lineW) / 2.f;
    else if (hAlign_ == TextHAlignment::Right) x = box.width - lineW;
    float top = box.height;
    if (vAlign_ == TextVAlignment::Center) top = box.height - (box.height - layout_.height) / 2.f;
    else if (vAlign_ == TextVAlignment::Bottom) top = layout_.height;
    return Vec2(x, top - layout_.lineHeight * static_cast<float>(i + 1));
}

void Label::dumpProperties(std::string& out, const DumpOptions& options) const {
    out += " text=\"";
    for (char ch : displayedText()) {
        if (ch == '\n') out += "\\n";
        else if (ch == '"' || ch == '\\') { out += '\\'; out += ch; }
        else out += ch;
    }
    out += "\" font=\"" + font_ + "\" fontSize=" + dumpNumber(fontSize_);
}

// Must stay the exact opposite of the test in relayout that picks the fixed box.
bool Label::hasMeasuredSize() const { return !(dimensions_.width > 0.f && dimensions_.height > 0.f); }


}  // namespace engine
