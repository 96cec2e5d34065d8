/*
 * Lays out a list row whose height comes from its font. init measures a sample text, sizes the
 * row's parts and leaves the label empty; the requested text is only stored in fullText.
 */
#include "widgets/DropDownCell.h"

using namespace engine;

namespace {
const char* const kSample = "asgdas";  // a sample with ascenders and descenders for the row height
}

DropDownCell* DropDownCell::create(const std::string& text, float width, const std::string& fontFile,
                                   TextHAlignment alignment) {
    return finishCreate(new DropDownCell(), [&](DropDownCell* c) { return c->init(text, width, fontFile, alignment); });
}

bool DropDownCell::init(const std::string& text, float width, const std::string& font, TextHAlignment align) {
    if (!TableViewCell::init()) return false;
    fullText = text;
    fontFile = font;
    alignment = align;
    selectionBackground = ColorLayer::create(Color4B(150, 150, 250, 255));
    // Fully transparent, so the highlight stays hidden until its opacity is raised.
    selectionBackground->setOpacity(0);
    addChild(selectionBackground);
    separator = ColorLayer::create(Color4B(0, 0, 0, 50));
    label = Label::createWithBMFont(fontFile, kSample, alignment);
    if (!label) return false;
    addChild(label);
    // Half a text height of extra room: a 20-point sample gives a 30-point row.
    cellHeight = label->getContentSize().height * 1.5f;
    selectionBackground->setContentSize(Size(width, cellHeight));
    selectionBackground->setPosition(Vec2(0, 0));
    separator->setContentSize(Size(width, 2));
    separator->setPosition(Vec2(4, 1));
    addChild(separator);
    // The sample has served its purpose; clearing it before measuring would lose the row height.
    label->setString("");
    label->setWidth(width - 12);
    cellWidth = width;
    return true;
}
