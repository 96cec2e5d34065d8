/*
 * Builds a badge from a background, a border and a label and keeps them matched. setValue measures
 * the label and resizes both nine-slice pictures, while setContentSize also centres all three
 * children. The member pointers are filled at the end of init, and both methods do nothing to the
 * children until then.
 */
#include "widgets/CircularCounter.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "util/TextHelpers.h"

CircularCounter* CircularCounter::create() {
    return engine::finishCreate(new (std::nothrow) CircularCounter(), [](CircularCounter* c) { return c->init(); });
}

bool CircularCounter::init() {
    // Not initWithFile: it calls init() again.
    if (!engine::Sprite::init() || !setTexture("pixel.png")) return false;
    engine::NineSliceSprite* bg = engine::NineSliceSprite::create("counter_bg.9.png");
    engine::NineSliceSprite* line = engine::NineSliceSprite::create("counter_trazo.9.png");
    engine::Label* text =
        engine::Label::createWithBMFont("fonts/ITC_Avant_Garde_Gothic_Std_22.fnt", "0", engine::TextHAlignment::Center);
    // Checked before any addChild, so a missing part leaves no half-built badge in the tree.
    if (!bg || !line || !text) return false;
    bg->setColor(engine::Color3B(230, 230, 230));
    bg->setPosition(0, 0);
    line->setColor(engine::Color3B(20, 20, 20));
    line->setPosition(0, 0);
    text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    text->setColor(engine::Color3B(30, 30, 30));
    addChild(bg);
    addChild(text);
    addChild(line);
    background = bg;
    label = text;
    border = line;
    return true;
}

void CircularCounter::setValue(const std::string& text) {
    if (!label) return;
    label->setString(text);
    // Must follow setString, since the box has to measure the new text.
    const engine::Rect box = label->getBoundingBox();
    // Rounds down to whole points but never below kMinSide: a 50.6 x 20 text box gives 64.6 x 20
    // with padding, so the badge is 64 x 48.
    auto side = [](float wanted) { return wanted > kMinSide ? std::floor(wanted) : kMinSide; };
    const engine::Size badge(side(box.size.width + kTextPadding), side(box.size.height));
    background->setContentSize(badge);
    border->setContentSize(badge);
}

void CircularCounter::setValue(int value) { setValue(intToString(value)); }

void CircularCounter::setContentSize(const engine::Size& size) {
    engine::Sprite::setContentSize(size);
    if (!background || !border || !label) return;
    const engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    label->setPosition(centre);
    background->setPosition(centre);
    border->setPosition(centre);
    background->setContentSize(size);
    border->setContentSize(size);
}
