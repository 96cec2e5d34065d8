#pragma once

#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"

// A picture (optionally with a text on it) that the player drags and drops inside a target zone,
// or anywhere else, where it glides back to its initial position.
class KWDragItem : public engine::Sprite {
public:
    using Callback = std::function<void(KWDragItem*)>;

    // Null when the picture cannot be loaded.
    static KWDragItem* createSpriteItem(const std::string& file);
    static KWDragItem* createLabelItem(const std::string& file, const std::string& fontFile, const std::string& text,
                                       int fontSize);

    virtual engine::Vec2 getInitialPos() const { return initialPos_; }
    virtual void setInitialPos(const engine::Vec2& p) { initialPos_ = p; }
    // World coordinates; edges count as inside.
    virtual engine::Rect getTargetZone() const { return targetZone_; }
    virtual void setTargetZone(const engine::Rect& r) { targetZone_ = r; }
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int i) { index_ = i; }
    virtual bool getEnableForDraging() const { return dragEnabled_; }
    virtual void setEnableForDraging(bool on) { dragEnabled_ = on; }
    virtual std::string getLetters() const { return letters_; }
    virtual std::string getFileImage() const { return fileImage_; }
    virtual void setFileImage(const std::string& file) { fileImage_ = file; }
    // Tints the label as well.
    void setColor(const engine::Color3B& color) override;

    void setTouchEnable(bool on) { touchEnabled_ = on; }
    // 0.4 s back to the initial position, then onBackToInitialPos.
    void animateToInitialPos();
    int getKind() const { return kind_; }
    engine::Label* getLabel() const { return label_; }

    Callback onBackToInitialPos;
    Callback onDropOutside;
    Callback onDropInTarget;
    Callback onDragMove;
    Callback onDragStart;

protected:
    KWDragItem() = default;

private:
    void addLabel(const std::string& fontFile, const std::string& text, int fontSize);
    void addEvents();
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);

    engine::RefPtr<engine::TouchListener> listener_;
    bool touchEnabled_ = true;
    int kind_ = 1;
    engine::Vec2 initialPos_{-1, -1};
    engine::Rect targetZone_;
    int index_ = -1;
    bool dragEnabled_ = false;
    std::string letters_;
    std::string fileImage_;
    engine::Label* label_ = nullptr;  // a child
};
