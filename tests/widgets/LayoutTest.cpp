/*
 * Checks layout helpers on bare nodes, plus a colour palette. One helper turns a mode text and a
 * value into a position within the parent; the other scales a node to a box by one of five modes.
 * Both hand back the node they are given, null included. Tables hold the inputs with results
 * worked out by hand, and separate tests cover nodes without a parent, sizes with a zero side,
 * unknown modes and unknown colour ids.
 */
#include "engine/Node.h"
#include "engine/Ref.h"
#include "tests/support/EngineTest.h"
#include "widgets/KWNodeContentManager.h"
#include "widgets/KWRelativePosition.h"
#include "widgets/ZVColors.h"

using namespace engine;

namespace {

// The fixture drains the release pool that create() fills.
class LayoutTest : public EngineTest {};

// The text before "|" decides how value.x is read and the text after it how value.y is read, each
// against the matching side of the parent.
struct LayoutCase {
    const char* text;
    Size parent;
    Vec2 value;
    Vec2 expected;
};

// Centre adds the value to half the side: 1334 / 2 - 100 = 567. Top right subtracts it from the
// full side: 750 - 20 = 730. Proportional takes it as a percentage: 25 % of 1334 is 333.5, and any
// share of a zero side is 0.
const LayoutCase kLayoutCases[] = {
    {"absolutePositionFromParentCentre | absolutePositionFromParentCentre", {750, 1334}, {0, 0}, {375, 667}},
    {"absolutePositionFromParentCentre | absolutePositionFromParentCentre", {750, 1334}, {0, -100}, {375, 567}},
    {"absolutePositionFromParentCentre|absolutePositionFromParentCentre", {200, 400}, {-10, 20}, {90, 220}},
    {"absolutePositionFromParentTopRight | proportionalPositionOfParentSize", {750, 1334}, {20, 50}, {730, 667}},
    {"absolutePositionFromParentTopRight|absolutePositionFromParentTopRight", {200, 400}, {20, 50}, {180, 350}},
    {"absolutePositionFromParentTopRight|absolutePositionFromParentTopRight", {1334, 750}, {0, 0}, {1334, 750}},
    {"absolutePositionFromParentBottomLeft | proportionalPositionOfParentSize", {200, 400}, {30, 25}, {30, 100}},
    {"absolutePositionFromParentBottomLeft|absolutePositionFromParentBottomLeft", {1334, 750}, {30, 25}, {30, 25}},
    {"proportionalPositionOfParentSize|proportionalPositionOfParentSize", {1334, 750}, {25, 100}, {333.5f, 750}},
    {"proportionalPositionOfParentSize|absolutePositionFromParentBottomLeft", {0, 0}, {50, 7}, {0, 7}},
    // No "|": both axes read the one name.
    {"absolutePositionFromParentCentre", {750, 1334}, {0, 0}, {375, 667}},
    {"  proportionalPositionOfParentSize  ", {200, 400}, {50, 50}, {100, 200}},
    // Misspelled or unknown names read the value as it is.
    {"absolutePositionFromParentcentre | absolutePositionFromParentCentre", {750, 1334}, {12, 0}, {12, 667}},
    {"", {750, 1334}, {12, 34}, {12, 34}},
    // Only blanks are removed; a tab spoils the name.
    {"absolutePositionFromParentCentre\t|absolutePositionFromParentCentre", {750, 1334}, {5, 0}, {5, 667}},
    // Everything after the first "|" names the vertical mode.
    {"absolutePositionFromParentCentre|absolutePositionFromParentCentre|x", {750, 1334}, {0, 5}, {375, 5}},
};

TEST_F(LayoutTest, ModesOnParentSizes) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.text);
        // The RefPtr keeps the parent alive for this pass, and the parent holds the child.
        RefPtr<Node> parent(Node::create());
        parent->setContentSize(c.parent);
        Node* child = Node::create();
        child->setContentSize(Size(40, 40));
        child->setAnchorPoint(Vec2(0.5f, 0.5f));  // the rule ignores the node's own size and anchor
        parent->addChild(child);
        EXPECT_EQ(KWRelativePosition(c.text).applyToNode(child, c.value), child);
        EXPECT_FLOAT_EQ(child->getPositionX(), c.expected.x);
        EXPECT_FLOAT_EQ(child->getPositionY(), c.expected.y);
    }
}

TEST_F(LayoutTest, NodeWithoutParentStays) {
    RefPtr<Node> node(Node::create());
    // A position other than the default, so that a reset to zero would be noticed as well.
    node->setPosition(7, 9);
    KWRelativePosition("absolutePositionFromParentCentre").applyToNode(node.get(), Vec2(1, 1));
    EXPECT_EQ(node->getPosition(), Vec2(7, 9));
    EXPECT_EQ(KWRelativePosition("absolutePositionFromParentCentre").applyToNode(nullptr, Vec2(1, 1)), nullptr);
}

// A picture size, the box it goes into and the scale expected from each mode.
struct ContentCase {
    const char* picture;
    Size size;
    int boxW, boxH;
    // expected scales by mode 0..4 (stretch gives x and y)
    float stretchX, stretchY, fill, fit, fitHeight, fitWidth;
};

// The two basic scales are box over picture on each axis. For 100 x 50 in a 52 x 52 box they are
// 0.52 and 1.04. Stretch uses both, fill the larger, fit the smaller, and the last two modes take
// the vertical and the horizontal one. The rows with uneven boxes show that the box matters as
// much as the picture: a square in 160 x 40 gives 2 and 0.5.
const ContentCase kContentCases[] = {
    {"landscape", {100, 50}, 52, 52, 0.52f, 1.04f, 1.04f, 0.52f, 1.04f, 0.52f},
    {"portrait", {50, 100}, 52, 52, 1.04f, 0.52f, 1.04f, 0.52f, 0.52f, 1.04f},
    {"square", {80, 80}, 40, 40, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {"square into a wide box", {80, 80}, 160, 40, 2.f, 0.5f, 2.f, 0.5f, 0.5f, 2.f},
    {"portrait into a tall box", {30, 120}, 60, 360, 2.f, 3.f, 3.f, 2.f, 3.f, 2.f},
};

TEST_F(LayoutTest, ModesOnPortraitLandscapeAndSquare) {
    for (const ContentCase& c : kContentCases) {
        SCOPED_TRACE(c.picture);
        // Indexed by the mode's number, so the order here has to follow the enum values: stretch,
        // fill, fit, fit height, fit width. Only stretch differs between the two arrays.
        const float expectedX[] = {c.stretchX, c.fill, c.fit, c.fitHeight, c.fitWidth};
        const float expectedY[] = {c.stretchY, c.fill, c.fit, c.fitHeight, c.fitWidth};
        for (int mode = 0; mode <= 4; ++mode) {
            SCOPED_TRACE(mode);
            RefPtr<Node> node(Node::create());
            node->setContentSize(c.size);
            RefPtr<KWNodeContentManager> manager(
                new KWNodeContentManager(static_cast<KWNodeContentManager::ContentMode>(mode), c.boxW, c.boxH));
            manager->release();  // the RefPtr holds the one reference
            EXPECT_EQ(manager->applyToNode(node.get()), node.get());
            EXPECT_FLOAT_EQ(node->getScaleX(), expectedX[mode]);
            EXPECT_FLOAT_EQ(node->getScaleY(), expectedY[mode]);
            // Fitted and filled pictures keep their proportions against the box.
            if (mode == 2) {
                // A fitted picture may not stick out on either axis. The small margin allows for
                // float rounding.
                EXPECT_LE(c.size.width * node->getScaleX(), c.boxW + 1e-3f);
                EXPECT_LE(c.size.height * node->getScaleY(), c.boxH + 1e-3f);
            }
            if (mode == 1) {
                // A filled box may not show a gap on either axis.
                EXPECT_GE(c.size.width * node->getScaleX(), c.boxW - 1e-3f);
                EXPECT_GE(c.size.height * node->getScaleY(), c.boxH - 1e-3f);
            }
        }
    }
}

TEST_F(LayoutTest, ZeroSideOrUnknownModeLeavesTheNodeUnscaled) {
    // One zero side is enough to skip scaling, even for a mode that needs only the other side,
    // such as fit height on 0 x 50.
    const Size sizes[] = {{0, 0}, {0, 50}, {100, 0}};
    for (const Size& size : sizes) {
        for (int mode : {0, 1, 2, 3, 4, 5, -1}) {
            SCOPED_TRACE(mode);
            RefPtr<Node> node(Node::create());
            node->setContentSize(size);
            // Not the default of 1, so a scale that was reset would differ from one that was left
            // alone.
            node->setScale(0.75f);
            KWNodeContentManager manager(static_cast<KWNodeContentManager::ContentMode>(mode), 52, 52);
            manager.applyToNode(node.get());
            EXPECT_EQ(node->getScaleX(), 0.75f);
            EXPECT_EQ(node->getScaleY(), 0.75f);
        }
    }
    RefPtr<Node> node(Node::create());
    // Both sides are non-zero here, so the unknown mode alone has to be the reason for leaving the
    // scale at 1.
    node->setContentSize(Size(100, 50));
    KWNodeContentManager unknown(static_cast<KWNodeContentManager::ContentMode>(7), 52, 52);
    unknown.applyToNode(node.get());
    EXPECT_EQ(node->getScaleX(), 1.f);
    // The node type cannot be deduced from nullptr, so it is spelled out.
    EXPECT_EQ(unknown.applyToNode<Node>(nullptr), nullptr);
}

TEST_F(LayoutTest, PaletteAndAliases) {
    EXPECT_EQ(ZVColors::getColorWithId(1000), Color3B(0, 181, 55));
    EXPECT_EQ(ZVColors::getColorWithId(1003), Color3B(165, 0, 0));
    EXPECT_EQ(ZVColors::getColorWithId(1010), Color3B(11, 24, 62));
    // Differs from 1010 only by one step of blue, so the two ids are not aliases.
    EXPECT_EQ(ZVColors::getColorWithId(1011), Color3B(11, 24, 61));
    EXPECT_EQ(ZVColors::getColorWithId(1016), Color3B(72, 53, 31));
    // 1009 gives the same colour as 1008, and 1017 the same as 1015. The values themselves are
    // checked once, on the lower id.
    EXPECT_EQ(ZVColors::getColorWithId(1009), ZVColors::getColorWithId(1008));
    EXPECT_EQ(ZVColors::getColorWithId(1017), ZVColors::getColorWithId(1015));
    EXPECT_EQ(ZVColors::getColorWithId(1008), Color3B(49, 99, 255));
    EXPECT_EQ(ZVColors::getColorWithId(1015), Color3B(32, 21, 3));
    // 999 and 1018 lie just outside the ids checked above. Unknown ids give black, and the id is
    // printed if one does not.
    for (int id : {999, 1018, 0, -1000})
        EXPECT_EQ(ZVColors::getColorWithId(id), Color3B(0, 0, 0)) << id;
}

}  // namespace
