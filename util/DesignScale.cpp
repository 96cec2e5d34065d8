/*
 * Divides the view's frame size by a design size chosen by orientation, so a 2668 x 750 frame
 * gives (2, 1).
 */
#include "util/DesignScale.h"

#include "engine/Director.h"
#include "engine/View.h"

engine::Size getDesignScale() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->hasView()) return engine::Size(1.f, 1.f);
    const engine::Size frame = director->getView()->getFrameSize();
    // A square frame counts as portrait.
    const bool landscape = frame.width > frame.height;
    const float designWidth = landscape ? 1334.f : 750.f;
    const float designHeight = landscape ? 750.f : 1334.f;
    return engine::Size(frame.width / designWidth, frame.height / designHeight);
}
