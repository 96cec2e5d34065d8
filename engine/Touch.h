#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

// One finger on the screen. Locations are world coordinates (origin bottom-left); the ...InView
// forms are view coordinates (origin top-left). The dispatcher keeps a touch alive until it ends;
// game code may retain it longer.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getLocationInView() const { return toView(location_); }
    Vec2 getPreviousLocationInView() const { return toView(previous_); }
    Vec2 getStartLocationInView() const { return toView(start_); }
    Vec2 getDelta() const { return location_ - previous_; }

    // The input source moves the touch; the previous location becomes the old one.
    void moveTo(const Vec2& location);

private:
    Touch() = default;
    static Vec2 toView(const Vec2& world);

    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
