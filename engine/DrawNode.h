/*
 * Declares a node that gathers shapes in a list, which a renderer reads through getPrimitives.
 * Draw calls add to the list and it grows until clear is called, so code that redraws a changing
 * shape must clear first.
 */
#pragma once

#include <vector>

#include "engine/Node.h"

namespace engine {

// Records drawing primitives in node space for a renderer.
class DrawNode : public Node {
public:
    // The order is tied to the name table in dumpProperties; a new kind needs its name at the same
    // place there.
    enum class Kind { SolidCircle, SolidRect, Rect, Line, Segment, Polygon, Dot };
    // The draw methods initialise this by position, so kind and points must remain the first two
    // members.
    struct Primitive {
        Kind kind;
        std::vector<Vec2> points;  // rect: origin and corner; line/segment: from and to; circle/dot: centre
        float radius = 0.f;        // circle, dot, segment
        float angle = 0.f;         // circle
        unsigned segments = 0;     // circle
        float scaleX = 1.f, scaleY = 1.f;  // circle
        // Set for solid circles, solid rectangles, polygons and dots; the outline and line kinds
        // set border, and a polygon sets both.
        Color4F fill;
        Color4F border;
        float borderWidth = 0.f;   // polygon
    };

    static DrawNode* create();
    const char* kindName() const override { return "DrawNode"; }

    void drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& corner, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& corner, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void clear() { primitives_.clear(); }

    // Adding a primitive can reallocate the vector, so references to its elements must not be kept
    // across draw calls.
    const std::vector<Primitive>& getPrimitives() const { return primitives_; }

protected:
    DrawNode() = default;
    void dumpProperties(std::string& out, const DumpOptions& options) const override;

private:
    std::vector<Primitive> primitives_;
};

}  // namespace engine
