/*
 * Builds an autoreleased view from a title and frame size, or returns null when allocation fails.
 */
#include "engine/View.h"

#include <new>

namespace engine {

View* View::create(const std::string& title, const Size& frameSize) {
    View* v = new (std::nothrow) View();
    if (!v) return nullptr;
    v->title_ = title;
    v->frameSize_ = frameSize;
    v->autorelease();
    return v;
}

}  // namespace engine
