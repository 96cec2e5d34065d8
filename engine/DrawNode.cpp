/*
 * Turns each draw call into a Primitive appended to one list, and paints nothing itself. Fields
 * that a shape does not set keep their defaults, and the list keeps call order, so a reader can
 * replay the shapes as they were issued. The dump prints the same list in short form.
 */
#include "engine/DrawNode.h"

#include <new>

namespace engine {

DrawNode* DrawNode::create() {
    return finishCreate(new (std::nothrow) DrawNode(), [&](DrawNode* d) { return d->init(); });
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, const Color4F& color) {
    // Scale and angle are stored beside the centre and not applied to it, so turning them into an
    // outline is left to the reader of the list.
    Primitive p{Kind::SolidCircle, {centre}};
    p.radius = radius;
    p.angle = angle;
    p.segments = segments;
    p.scaleX = scaleX;
    p.scaleY = scaleY;
    p.fill = color;
    primitives_.push_back(std::move(p));
}

// Takes two opposite corners, not an origin and a size: (10, 10) and (30, 20) describe a 20 by 10
// rectangle. The corners are stored as given, without sorting them.
void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& corner, const Color4F& color) {
    Primitive p{Kind::SolidRect, {origin, corner}};
    p.fill = color;
    primitives_.push_back(std::move(p));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& corner, const Color4F& color) {
    Primitive p{Kind::Rect, {origin, corner}};
    p.border = color;
    primitives_.push_back(std::move(p));
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Primitive p{Kind::Line, {from, to}};
    p.border = color;
    primitives_.push_back(std::move(p));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Primitive p{Kind::Segment, {from, to}};
    // The radius gives a segment its thickness, which a plain line lacks; its colour still goes
    // into border, not fill.
    p.radius = radius;
    p.border = color;
    primitives_.push_back(std::move(p));
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    Primitive p{Kind::Polygon, points};
    p.fill = fill;
    p.borderWidth = borderWidth;
    p.border = border;
    primitives_.push_back(std::move(p));
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    Primitive p{Kind::Dot, {centre}};
    p.radius = radius;
    p.fill = color;
    primitives_.push_back(std::move(p));
}

void DrawNode::dumpProperties(std::string& out, const DumpOptions&) const {
    // Indexed by the numeric value of Kind, so the names must stay in the enum's order. A line
    // followed by a dot prints " primitives=2 [line,dot]".
    static const char* names[] = {"circle", "solidRect", "rect", "line", "segment", "polygon", "dot"};
    out += " primitives=" + std::to_string(primitives_.size());
    if (primitives_.empty()) return;
    out += " [";
    for (std::size_t i = 0; i < primitives_.size(); ++i) {
        if (i) out += ",";
        out += names[static_cast<int>(primitives_[i].kind)];
    }
    out += "]";
}

}  // namespace engine
