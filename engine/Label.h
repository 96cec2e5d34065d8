#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/TextMeasurer.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Text. The content size is the laid-out text's extent (widest line by lines x line height), or
// exactly the dimensions when both are set. Re-measured at once on every change.
class Label : public Node {
public:
    enum class FontKind { TTF, BMFont, System };

    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                const Size& dimensions = Size::ZERO, TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top);
    // The size comes from the font file's "info ... size=" line (32 when unreadable).
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment h = TextHAlignment::Left, float maxLineWidth = 0.f);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float size,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment h = TextHAlignment::Left,
                                       TextVAlignment v = TextVAlignment::Top);
    bool initWith(FontKind kind, const std::string& text, const std::string& font, float size,
                  const Size& dimensions, TextHAlignment h, TextVAlignment v);
    const char* kindName() const override { return "Label"; }

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // UTF-8 characters (an invalid byte counts as one).
    std::size_t getStringLength() const;

    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return font_; }
    FontKind getFontKind() const { return kind_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    // Text colour x displayed colour.
    Color4B getDrawnColor() const;

    void setHorizontalAlignment(TextHAlignment h) { hAlign_ = h; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment v) { vAlign_ = v; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, 0.f); }
    void setMaxLineWidth(float width) { setDimensions(width, 0.f); }

    const TextLayout& getLayout() const { return layout_; }
    // The text as shown (a secure field's bullets); the layout's byte ranges index into it.
    std::string getShownText() const { return displayedText(); }
    // Where line i starts inside the content box (lower-left origin), after alignment.
    Vec2 lineOrigin(std::size_t i) const;

protected:
    Label() = default;
    // The text as shown: a secure field shows bullets. Dumps and measuring use this, never getString.
    virtual std::string displayedText() const { return text_; }
    // Re-lays out the shown text; subclasses call it when what they show changes.
    void relayout();
    void dumpProperties(std::string& out, const DumpOptions& options) const override;
    bool hasMeasuredSize() const override;

private:
    static Label* make(FontKind kind, const std::string& text, const std::string& font, float size,
                       const Size& dimensions, TextHAlignment h, TextVAlignment v);

    FontKind kind_ = FontKind::TTF;
    std::string text_;
    std::string font_;
    float fontSize_ = 0.f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_ = Color4B::WHITE;
    TextLayout layout_;
};

}  // namespace engine
