/*
 * Draws a node tree into a picture with Cairo. Renderer::render paints the background, then a
 * Painter walks the tree: visit composes the world transform, skips hidden or flattened nodes and
 * picks plain, stencilled or box-clipped drawing; drawTree orders children around their parent;
 * drawSelf picks a method by node type. Coordinates stay y-up until setNodeMatrix turns them into
 * picture rows. Each node's drawing sits between a save and a restore, so its matrix, clip and
 * source do not reach the next node.
 */
#include "engine/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FontRegistry.h"
#include "engine/GradientLayer.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/RenderFontCache.h"

namespace engine {

namespace {

// Cairo refuses invalid UTF-8 (and stops at a zero byte): each invalid byte becomes U+FFFD, as the
// measurer counts it.
std::string validUtf8(const std::string& s) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        // The lead byte gives the length and the top bits of the code point. A stray continuation
        // byte, or 0xF8 and above, matches no case and leaves len at 0.
        if (c < 0x80) { len = 1; cp = c; }
        else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        // A sequence cut off by the end of the text is invalid too.
        bool ok = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length. The bytes 0xC0 0x80
        // decode to 0, which is below 0x80, so this overlong form is refused.
        static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out += kReplacement;
            // Steps one byte, not len, so a good character after a broken lead byte survives: 0xE2
            // followed by "A" gives one replacement and then "A".
            ++i;
        } else {
            // A zero byte is dropped, because the result is passed on as a C string and would end
            // there.
            if (cp != 0) out.append(s, i, len);
            i += len;
        }
    }
    return out;
}

// The determinant is the map's area factor: a uniform scale of 0.001 gives about 1e-6 and passes,
// 1e-7 gives about 1e-14 and does not. A NaN or infinite value in a, b, c or d makes it
// non-finite, so one test covers all four.
bool drawable(const AffineTransform& t) {
    const float det = t.a * t.d - t.b * t.c;
    return std::isfinite(det) && std::fabs(det) > 1e-12f && std::isfinite(t.tx) && std::isfinite(t.ty);
}

// Cairo takes channels from 0 to 1: 51 becomes 0.2.
double unit(std::uint8_t v) { return v / 255.0; }

// Draws onto a context that the caller owns; the Painter itself owns the tinted surfaces. They are
// keyed by texture address, so the textures must stay alive and unchanged while the Painter
// exists.
class Painter {
public:
    Painter(cairo_t* cr, int height) : cr_(cr), height_(height) {}
    ~Painter() {
        // Null entries, kept for unusable textures, are accepted by Cairo here.
        for (auto& kv : surfaces_) cairo_surface_destroy(kv.second);
    }

    void visit(const Node* node, const AffineTransform& parentWorld) {
        // A hidden node hides its whole subtree, since the recursion stops here.
        if (!node->isVisible()) return;
        // The node's own step comes first, then the parent's: a child at x = 10 under a parent
        // scaled by 2 and placed at x = 5 lands at 10 * 2 + 5 = 25.
        const AffineTransform world = node->getNodeToParentTransform().concat(parentWorld);
        // A zero scale shows nothing, and Cairo would refuse its matrix.
        if (!drawable(world)) return;
        const auto* clip = dynamic_cast<const ClippingNode*>(node);
        const auto* scroll = dynamic_cast<const ScrollView*>(node);
        // A clipping node without a stencil, or a scroll view with clipping off, is drawn like any
        // other node.
        if (clip && clip->getStencil()) drawClipped(clip, world);
        else if (scroll && scroll->isClippingToBounds()) drawInsideBox(scroll, world);
        else drawTree(node, world);
    }

private:
    void drawTree(const Node* node, const AffineTransform& world) {
        const auto& children = node->getChildren();
        std::size_t i = 0;
        // Children with negative order go behind their parent. The loop stops at the first other
        // child, so the list must be sorted by order: with -1, 0 and 2, only the first is drawn
        // before the node.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], world);
        drawSelf(node, world);
        for (; i < children.size(); ++i) visit(children[i], world);
    }

    // The subtree is drawn into a group, then kept where the stencil drew (or, inverted, where it
    // did not).
    void drawClipped(const ClippingNode* clip, const AffineTransform& world) {
        cairo_save(cr_);
        // The groups are pushed, popped and painted under the identity matrix, so their pixels
        // land one to one on the picture.
        cairo_identity_matrix(cr_);
        // The content is collected apart from the picture; otherwise the masking operators below
        // would also erase what is already drawn behind the node.
        cairo_push_group(cr_);
        drawTree(clip, world);
        cairo_identity_matrix(cr_);
        // A second group on top of the first collects the stencil alone.
        cairo_push_group(cr_);
        // The stencil goes through visit with the clipping node's transform, so it is placed like
        // a child and may have children of its own. A hidden stencil draws nothing: the content
        // then vanishes, or shows whole when inverted.
        visit(clip->getStencil(), world);
        cairo_identity_matrix(cr_);
        cairo_pattern_t* stencil = cairo_pop_group(cr_);
        // After the pop the content group is the target again. DEST_IN multiplies it by the
        // stencil's alpha and DEST_OUT by one minus that alpha, so a stencil alpha of 0.25 keeps a
        // quarter or three quarters. The stencil's colour plays no part.
        cairo_set_operator(cr_, clip->isInverted() ? CAIRO_OPERATOR_DEST_OUT : CAIRO_OPERATOR_DEST_IN);
        cairo_set_source(cr_, stencil);
        cairo_paint(cr_);
        cairo_pattern_destroy(stencil);
        // The masked content now goes over the picture as a single image.
        cairo_pop_group_to_source(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    // A scroll view shows its container only inside the view rectangle.
    void drawInsideBox(const Node* node, const AffineTransform& world) {
        const Size& size = node->getContentSize();
        cairo_save(cr_);
        setNodeMatrix(world);
        cairo_rectangle(cr_, 0, 0, size.width, size.height);
        // Cairo fixes the clip in picture space when it is set, so the matrices that children set
        // later do not move it, and a rotated view clips to its rotated rectangle. A nested scroll
        // view can only narrow it further.
        cairo_clip(cr_);
        drawTree(node, world);
        cairo_restore(cr_);
    }

    void setNodeMatrix(const AffineTransform& t) {
        // World y goes up, picture rows go down.
        cairo_matrix_t m;
        // Row = height - world y, so b and d change sign: at height 100 with the identity, node
        // point (10, 20) lands on x 10, row 80. The matrix replaces the current one instead of
        // multiplying it, because t already contains the parents.
        cairo_matrix_init(&m, t.a, -t.b, t.c, -t.d, t.tx, height_ - t.ty);
        cairo_set_matrix(cr_, &m);
    }

    void drawSelf(const Node* node, const AffineTransform& world) {
        // dynamic_cast also matches derived types, so a type that derives from another in this
        // chain must be tested before it. A node that matches none draws nothing itself, but its
        // children still show.
        if (const auto* g = dynamic_cast<const GradientLayer*>(node)) drawGradient(g, world);
        else if (const auto* c = dynamic_cast<const ColorLayer*>(node)) drawColorLayer(c, world);
        else if (const auto* l = dynamic_cast<const Label*>(node)) drawLabel(l, world);
        else if (const auto* n = dynamic_cast<const NineSliceSprite*>(node)) drawNineSlice(n, world);
        else if (const auto* s = dynamic_cast<const Sprite*>(node)) drawSprite(s, world);
        else if (const auto* d = dynamic_cast<const DrawNode*>(node)) drawPrimitives(d, world);
    }

    // Shared by colour layers and by sprites without a texture.
    void fillBox(const Node* node, const AffineTransform& world, const Color3B& c, double alpha) {
        const Size& size = node->getContentSize();
        if (size.width <= 0.f || size.height <= 0.f || alpha <= 0.0) return;
        cairo_save(cr_);
        setNodeMatrix(world);
        cairo_set_source_rgba(cr_, unit(c.r), unit(c.g), unit(c.b), alpha);
        cairo_rectangle(cr_, 0, 0, size.width, size.height);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }

    void drawColorLayer(const ColorLayer* layer, const AffineTransform& world) {
        fillBox(layer, world, layer->getDisplayedColor(), unit(layer->getDisplayedOpacity()));
    }

    void drawGradient(const GradientLayer* layer, const AffineTransform& world) {
        const Size& size = layer->getContentSize();
        const double opacity = unit(layer->getDisplayedOpacity());
        if (size.width <= 0.f || size.height <= 0.f || opacity <= 0.0) return;
        Vec2 u = layer->getVector();
        // A zero direction cannot be normalised; it becomes straight down, with the start colour
        // at the top.
        if (u.length() <= 0.f) u = Vec2(0.f, -1.f);
        u.normalize();
        // From the box's edge where the direction comes from, through the centre, to the opposite edge.
        const Vec2 centre(size.width / 2.f, size.height / 2.f);
        // Half the box's extent measured along the direction. For a box of 100 by 50, straight
        // down gives 25 and the line runs from y = 50 to y = 0; a diagonal gives about 53, so the
        // outermost corners get the pure end colours.
        const float half = (std::fabs(u.x) * size.width + std::fabs(u.y) * size.height) / 2.f;
        const Vec2 from = centre - u * half, to = centre + u * half;
        cairo_save(cr_);
        setNodeMatrix(world);
        cairo_pattern_t* p = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
        const Color3B s = layer->getStartColor(), e = layer->getEndColor();
        // Each end has its own opacity, multiplied by the layer's.
        cairo_pattern_add_color_stop_rgba(p, 0, unit(s.r), unit(s.g), unit(s.b), unit(layer->getStartOpacity()) * opacity);
        cairo_pattern_add_color_stop_rgba(p, 1, unit(e.r), unit(e.g), unit(e.b), unit(layer->getEndOpacity()) * opacity);
        cairo_set_source(cr_, p);
        cairo_rectangle(cr_, 0, 0, size.width, size.height);
        cairo_fill(cr_);
        // The context holds its own reference to the source pattern, so this one can go.
        cairo_pattern_destroy(p);
        cairo_restore(cr_);
    }

    // The texture as a premultiplied Cairo surface with the tint applied, made once per render.
    cairo_surface_t* surfaceFor(const Texture* tex, const Color3B& tint) {
        // The tint is part of the key, so one texture shown in two colours gets two surfaces.
        // (255, 127, 0) packs to 0xFF7F00.
        const std::uint32_t tintKey = (tint.r << 16) | (tint.g << 8) | tint.b;
        auto key = std::make_pair(tex, tintKey);
        auto it = surfaces_.find(key);
        if (it != surfaces_.end()) return it->second;
        const int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
        const Bytes& px = tex->getPixels();
        cairo_surface_t* s = nullptr;
        // The loops below read w * h * 4 bytes, so a shorter buffer yields no surface. The cast
        // widens the product before it can overflow an int.
        if (w > 0 && h > 0 && px.size() >= static_cast<std::size_t>(w) * h * 4) {
            s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(s);
                s = nullptr;
            }
        }
        if (s) {
            cairo_surface_flush(s);
            unsigned char* data = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                    const unsigned a = p[3];
                    // Tints first and then premultiplies, rounding each division: value 200 with
                    // tint 128 gives 100, and alpha 128 then makes it 50.
                    auto channel = [a](unsigned v, unsigned t) { return ((v * t + 127) / 255 * a + 127) / 255; };
                    const std::uint32_t argb = (a << 24) | (channel(p[0], tint.r) << 16) |
                                               (channel(p[1], tint.g) << 8) | channel(p[2], tint.b);
                    std::memcpy(data + y * stride + 4 * x, &argb, 4);
                }
            }
            // Tells Cairo that the pixels were changed behind its back.
            cairo_surface_mark_dirty(s);
        }
        // A null result is kept too, so an unusable texture is not tried again by this Painter.
        surfaces_[key] = s;
        return s;
    }

    // Shows `src` (texture pixels, top-left origin) on `dst` (node space, y up).
    void drawImageRect(cairo_surface_t* surface, const Rect& src, const Rect& dst, bool flipX, bool flipY,
                       double alpha) {
        // Also protects the scale below, which divides by the source size.
        if (src.size.width <= 0.f || src.size.height <= 0.f || dst.size.width <= 0.f || dst.size.height <= 0.f)
            return;
        // Cairo shrinks a sub-surface to whole pixels inside its rectangle, so a rect between pixels
        // (nine-slice thirds) would lose its edge pixels: take the whole pixels around it and shift.
        const double x0 = std::floor(src.origin.x), y0 = std::floor(src.origin.y);
        // A source from x = 3.3 to 6.6 takes pixels 3 to 7.
        const double x1 = std::ceil(src.getMaxX()), y1 = std::ceil(src.getMaxY());
        cairo_surface_t* piece = cairo_surface_create_for_rectangle(surface, x0, y0, x1 - x0, y1 - y0);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(piece);
        cairo_matrix_t shift;
        // A pattern matrix leads from drawing space to the pattern, so in that example drawing x =
        // 0 reads the piece at 0.3.
        cairo_matrix_init_translate(&shift, src.origin.x - x0, src.origin.y - y0);
        cairo_pattern_set_matrix(pattern, &shift);
        // Edge pixels repeat instead of fading into the neighbouring part of the texture.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // Moves to the corner of dst where the source's top-left pixel belongs; the scale then
        // makes one unit a source pixel, with y down unless flipped. A source 10 wide on a dst 20
        // wide at x = 5 starts at 5 with scale 2, or flipped at 25 with scale -2. The matrix and
        // the clip stay changed, so the caller must save and restore.
        cairo_translate(cr_, dst.origin.x + (flipX ? dst.size.width : 0.f), dst.origin.y + (flipY ? 0.f : dst.size.height));
        cairo_scale(cr_, (flipX ? -1.0 : 1.0) * dst.size.width / src.size.width,
                    (flipY ? 1.0 : -1.0) * dst.size.height / src.size.height);
        cairo_set_source(cr_, pattern);
        cairo_rectangle(cr_, 0, 0, src.size.width, src.size.height);
        // Painting covers everything inside the clip, and a padded pattern has no end, so the clip
        // alone bounds the image.
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(piece);
    }

    void drawSprite(const Sprite* sprite, const AffineTransform& world) {
        const double alpha = unit(sprite->getDisplayedOpacity());
        const Texture* tex = sprite->getTexture();
        if (!tex) {
            // Without a picture a sprite shows its rectangle in its colour.
            fillBox(sprite, world, sprite->getDisplayedColor(), alpha);
            return;
        }
        const Size& size = sprite->getContentSize();
        if (alpha <= 0.0) return;
        cairo_surface_t* surface = surfaceFor(tex, sprite->getDisplayedColor());
        // Null means that the texture had no usable pixels; nothing is drawn.
        if (!surface) return;
        cairo_save(cr_);
        setNodeMatrix(world);
        // The texture rectangle is stretched to the content size, whatever their proportions.
        drawImageRect(surface, sprite->getTextureRect(), Rect(0, 0, size.width, size.height), sprite->isFlippedX(),
                      sprite->isFlippedY(), alpha);
        cairo_restore(cr_);
    }

    // Cuts the texture rectangle into three by three pieces at the cap insets. Corners keep their
    // size, the pieces between them stretch along one axis and the middle stretches along both.
    void drawNineSlice(const NineSliceSprite* sprite, const AffineTransform& world) {
        const double alpha = unit(sprite->getDisplayedOpacity());
        const Texture* tex = sprite->getTexture();
        const Size& size = sprite->getContentSize();
        // Unlike drawSprite, a missing texture draws nothing here, not even a coloured box.
        if (!tex || alpha <= 0.0 || size.width <= 0.f || size.height <= 0.f) return;
        cairo_surface_t* surface = surfaceFor(tex, sprite->getDisplayedColor());
        if (!surface) return;
        const Rect& area = sprite->getTextureRect();
        const Size& pic = sprite->getOriginalSize();
        const Rect& in = sprite->getCapInsets();
        // Cuts relative to the texture rectangle, whose origin is added in the loop. A picture 30
        // wide with insets from 10 to 20 gives 0, 10, 20, 30.
        const float srcX[4] = {0.f, in.getMinX(), in.getMaxX(), pic.width};
        const float srcY[4] = {0.f, in.getMinY(), in.getMaxY(), pic.height};  // top-down
        // Corners keep their size; when the drawn size is smaller than both corners, they shrink alike.
        float left = srcX[1], right = pic.width - srcX[2], top = srcY[1], bottom = pic.height - srcY[2];
        // Corners of 10 and 10 in a width of 16 get k = 0.8 and become 8 each. The middle column
        // is then zero wide, and drawImageRect skips it.
        if (left + right > size.width && left + right > 0.f) {
            const float k = size.width / (left + right);
            left *= k;
            right *= k;
        }
        if (top + bottom > size.height && top + bottom > 0.f) {
            const float k = size.height / (top + bottom);
            top *= k;
            bottom *= k;
        }
        // The 30-wide picture drawn 100 wide gives 0, 10, 90, 100, so only the middle stretches,
        // from 10 to 80.
        const float dstX[4] = {0.f, left, size.width - right, size.width};
        const float dstY[4] = {size.height, size.height - top, bottom, 0.f};  // top-down, in y-up space
        cairo_save(cr_);
        setNodeMatrix(world);
        // The group starts out transparent, so the adding operator sums the pieces with each other
        // and not with the picture behind.
        cairo_push_group(cr_);
        // Adjacent pieces add up, so their shared anti-aliased edges leave no seam.
        cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const Rect src(area.origin.x + srcX[c], area.origin.y + srcY[r], srcX[c + 1] - srcX[c], srcY[r + 1] - srcY[r]);
                // dstY runs downwards, so a piece's lower edge is the next entry: at height 50
                // with a top of 10, row 0 starts at y = 40 and is 10 high.
                const Rect dst(dstX[c], dstY[r + 1], dstX[c + 1] - dstX[c], dstY[r] - dstY[r + 1]);
                cairo_save(cr_);
                // Drawn at full strength; the sprite's opacity is applied once to the finished
                // group.
                drawImageRect(surface, src, dst, false, false, 1.0);
                cairo_restore(cr_);
            }
        }
        cairo_pop_group_to_source(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        cairo_identity_matrix(cr_);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_restore(cr_);
    }

    void drawLabel(const Label* label, const AffineTransform& world) {
        const Color4B colour = label->getDrawnColor();
        // The colour's own alpha and the node's opacity multiply: 128 with 128 gives about a
        // quarter.
        const double alpha = unit(colour.a) * unit(label->getDisplayedOpacity());
        const std::string text = label->getShownText();
        if (alpha <= 0.0 || text.empty()) return;
        // The same font and size the measurer laid the text out with.
        const FontRegistry::Entry& entry = FontRegistry::getInstance().resolve(label->getFontFile());
        // A bitmap font entry brings its own point size, which replaces the label's.
        const float size = entry.isBitmap() ? entry.pointSize : label->getFontSize();
        // Written this way round so that a NaN size is refused as well.
        if (!(size > 0.f)) return;
        const RenderFontCache::Font& font = RenderFontCache::getInstance().fontForFile(entry.file);
        const TextLayout& layout = label->getLayout();

        cairo_save(cr_);
        setNodeMatrix(world);
        cairo_set_font_face(cr_, font.face);
        cairo_set_font_size(cr_, size);
        // Unhinted advances, as measured.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
        cairo_set_source_rgba(cr_, unit(colour.r), unit(colour.g), unit(colour.b), alpha);
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            const TextLine& line = layout.lines[i];
            // begin and end are byte offsets into the text, with end exclusive. The check on begin
            // keeps substr from throwing, and substr itself cuts an end that lies past the text.
            if (line.end <= line.begin || line.begin >= text.size()) continue;
            const Vec2 origin = label->lineOrigin(i);
            // origin is the bottom of the line box, and the baseline lies one ascent below its
            // top: with line height 24, size 20 and ascender 0.9 it is 24 - 18 = 6 above origin.y.
            const float baseline = origin.y + layout.lineHeight - font.ascender * size;
            cairo_save(cr_);
            cairo_translate(cr_, origin.x, baseline);
            cairo_scale(cr_, 1.0, -1.0);  // glyphs are drawn y down
            // Text starts at the current point, which the previous line left at its own end.
            cairo_move_to(cr_, 0, 0);
            cairo_show_text(cr_, validUtf8(text.substr(line.begin, line.end - line.begin)).c_str());
            cairo_restore(cr_);
        }
        cairo_restore(cr_);
    }

    void setColour(const Color4F& c, double opacity) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * opacity); }

    void drawPrimitives(const DrawNode* node, const AffineTransform& world) {
        // Applied to each primitive separately, so in a half-transparent node overlapping shapes
        // show through one another.
        const double opacity = unit(node->getDisplayedOpacity());
        if (opacity <= 0.0) return;
        cairo_save(cr_);
        setNodeMatrix(world);
        for (const DrawNode::Primitive& p : node->getPrimitives()) {
            cairo_save(cr_);
            // The path is not part of the state that save and restore cover, so leftovers from the
            // previous primitive are cleared here.
            cairo_new_path(cr_);
            switch (p.kind) {
            case DrawNode::Kind::SolidCircle:
            case DrawNode::Kind::Dot: {
                if (p.points.empty() || !(p.radius > 0.f)) break;
                // Only a solid circle is scaled; a dot ignores the fields. Radius 10 with scaleX 2
                // gives an ellipse 40 wide.
                const float sx = p.kind == DrawNode::Kind::SolidCircle ? p.scaleX : 1.f;
                const float sy = p.kind == DrawNode::Kind::SolidCircle ? p.scaleY : 1.f;
                // A zero scale would make the matrix singular and put the whole context into an
                // error state.
                if (sx == 0.f || sy == 0.f) break;
                cairo_translate(cr_, p.points[0].x, p.points[0].y);
                cairo_scale(cr_, sx, sy);
                cairo_arc(cr_, 0, 0, p.radius, 0, 2 * M_PI);
                setColour(p.fill, opacity);
                cairo_fill(cr_);
                break;
            }
            case DrawNode::Kind::SolidRect:
            case DrawNode::Kind::Rect: {
                if (p.points.size() < 2) break;
                const Vec2 a = p.points[0], b = p.points[1];
                // The two points may be any opposite corners: (8, 2) and (3, 6) give a box at (3,
                // 2), 5 wide and 4 high.
                cairo_rectangle(cr_, std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
                if (p.kind == DrawNode::Kind::SolidRect) {
                    setColour(p.fill, opacity);
                    cairo_fill(cr_);
                } else {
                    setColour(p.border, opacity);
                    // Widths are in node units, so the outline of a node scaled by 3 is 3 pixels
                    // thick.
                    cairo_set_line_width(cr_, 1.0);
                    cairo_stroke(cr_);
                }
                break;
            }
            case DrawNode::Kind::Line:
            case DrawNode::Kind::Segment: {
                if (p.points.size() < 2) break;
                cairo_move_to(cr_, p.points[0].x, p.points[0].y);
                cairo_line_to(cr_, p.points[1].x, p.points[1].y);
                const bool segment = p.kind == DrawNode::Kind::Segment;
                cairo_set_line_width(cr_, segment ? 2.0 * p.radius : 1.0);
                if (segment) cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
                setColour(p.border, opacity);
                // A segment without thickness draws nothing, and its unused path is dropped by the
                // next cairo_new_path.
                if (!segment || p.radius > 0.f) cairo_stroke(cr_);
                break;
            }
            case DrawNode::Kind::Polygon: {
                // Fewer than three points enclose no area.
                if (p.points.size() < 3) break;
                cairo_move_to(cr_, p.points[0].x, p.points[0].y);
                for (std::size_t i = 1; i < p.points.size(); ++i) cairo_line_to(cr_, p.points[i].x, p.points[i].y);
                cairo_close_path(cr_);
                setColour(p.fill, opacity);
                // Keeps the path for the border, which is drawn afterwards and so covers the outer
                // rim of the fill.
                cairo_fill_preserve(cr_);
                if (p.borderWidth > 0.f) {
                    // The border reaches borderWidth to each side of the outline.
                    cairo_set_line_width(cr_, 2.0 * p.borderWidth);
                    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
                    setColour(p.border, opacity);
                    cairo_stroke(cr_);
                }
                // Drops the outline that the preserving fill left behind when there is no border.
                cairo_new_path(cr_);
                break;
            }
            }
            cairo_restore(cr_);
        }
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    int height_;
    std::map<std::pair<const Texture*, std::uint32_t>, cairo_surface_t*> surfaces_;
};

}  // namespace

// Draws any node, not just a scene. A size that is not positive gives an invalid image, and a null
// root gives the background alone.
RenderImage Renderer::render(const Node* root, int width, int height, const Color4B& background) {
    RenderImage image(width, height);
    if (!image.isValid()) return image;
    cairo_t* cr = cairo_create(image.surface());
    // SOURCE stores the background with its own alpha, so a transparent one stays transparent;
    // nodes are then blended with OVER.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, unit(background.r), unit(background.g), unit(background.b), unit(background.a));
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (root) {
        const Node* parent = root->getParent();
        // A root inside a larger tree keeps its place in the world, though its ancestors and
        // siblings are not drawn, nor are their clips applied.
        const AffineTransform parentWorld = parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY;
        Painter painter(cr, height);
        painter.visit(root, parentWorld);
    }
    // A Cairo error sticks to the context and turns later calls into no-ops, so one test at the
    // end is enough. The image is still returned with whatever was drawn before the error.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        engine::log("Renderer: drawing failed: %s", cairo_status_to_string(cairo_status(cr)));
    cairo_destroy(cr);
    // Finishes pending drawing, so the caller may read the bytes directly.
    cairo_surface_flush(image.surface());
    return image;
}

RenderImage Renderer::renderRunningScene(const Color4B& background) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    // Without a view or a running scene the caller gets an invalid image, which isValid tells
    // apart.
    if (!director->hasView() || !scene) return RenderImage();
    const Size win = director->getWinSize();
    // One world unit becomes one pixel. Rounding turns a width of 479.6 into 480, where a plain
    // cast would give 479.
    return render(scene, static_cast<int>(std::lround(win.width)), static_cast<int>(std::lround(win.height)),
                  background);
}

}  // namespace engine
