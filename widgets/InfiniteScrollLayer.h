#pragma once

#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "widgets/InfiniteScrollProtocol.h"

// An endless band of pictures moving right to left. The custom events "start_" + name,
// "slow_" + name and "stop_" + name speed it up to its maximum or slow it down to a stop.
class InfiniteScrollLayer : public engine::Layer {
public:
    // Null with fewer than two files or a file that cannot be loaded.
    static InfiniteScrollLayer* createWithFiles(const std::vector<std::string>& files, int speed,
                                                float acceleration, const std::string& name);
    bool initWithFile(const std::vector<std::string>& files, int speed, float acceleration,
                      const std::string& name);

    virtual int getCiclo() const { return ciclo_; }
    virtual void setCiclo(int c) { ciclo_ = c; }
    virtual float getAcceleration() const { return acceleration_; }
    virtual void setAcceleration(float a) { acceleration_ = a; }
    virtual InfiniteScrollProtocol* getIScrollDelegate() const { return delegate_; }
    virtual void setIScrollDelegate(InfiniteScrollProtocol* d) { delegate_ = d; }
    // Also the children of the two halves of the band (not the halves themselves).
    void pause() override;
    void resume() override;

    // One step: speed change, then both halves move left by the speed and wrap round.
    void scrollBk();
    void prepareFrame(int index, engine::Sprite* sprite);
    // The first child of a half of the band that meets the rectangle (in the parent's space).
    engine::Node* getObjectInRect(const engine::Rect& rect) const;

    float getSpeed() const { return speed_; }
    engine::Sprite* getFirstSprite() const { return first_; }
    engine::Sprite* getSecondSprite() const { return second_; }

protected:
    InfiniteScrollLayer() = default;

private:
    void wrap(engine::Sprite* sprite, engine::Sprite* other);
    void takeNextFile(engine::Sprite* sprite);

    float speed_ = 0;
    float speedChange_ = 0;
    float maxSpeed_ = 0;
    int nextFileIndex_ = 1;
    std::vector<std::string> files_;
    engine::Sprite* first_ = nullptr;   // a child
    engine::Sprite* second_ = nullptr;  // a child
    int ciclo_ = 1;
    float acceleration_ = 0;
    InfiniteScrollProtocol* delegate_ = nullptr;
};
