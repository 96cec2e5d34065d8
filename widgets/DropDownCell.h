#pragma once

#include <string>

#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/TableViewCell.h"

// One row of a KWDropDownList: a bitmap-font text over a selection background, with a separator.
class DropDownCell : public engine::TableViewCell {
public:
    static DropDownCell* create(const std::string& text, float width, const std::string& fontFile,
                                engine::TextHAlignment alignment);
    bool init(const std::string& text, float width, const std::string& fontFile, engine::TextHAlignment alignment);

    std::string fullText;
    std::string fontFile;
    engine::ColorLayer* separator = nullptr;            // a child
    engine::ColorLayer* selectionBackground = nullptr;  // a child
    float cellHeight = 0;
    engine::TextHAlignment alignment = engine::TextHAlignment::Left;
    engine::Label* label = nullptr;  // a child
    float cellWidth = 0;

protected:
    DropDownCell() = default;
};
