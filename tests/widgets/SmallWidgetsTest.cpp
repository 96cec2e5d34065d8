/*
 * Checks several small widgets and helpers against a live engine: a badge that grows with its
 * text, a layer that blocks touches, a size action, entity decoding and scene navigation. Tests
 * that need a node tree start a scene first, attach nodes to it, then move time or send taps
 * through the fixture and read the nodes back. State is built inside the test that uses it, apart
 * from the constant entity table.
 */
#include <string>

#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/TouchListener.h"
#include "engine/EventDispatcher.h"
#include "tests/support/EngineTest.h"
#include "widgets/CircularCounter.h"
#include "widgets/HtmlEntities.h"
#include "widgets/KWContentSizeTo.h"
#include "widgets/KWDirector.h"
#include "widgets/KWHelpers.h"
#include "widgets/ZVBlockLayer.h"

using namespace engine;

namespace {

class SmallWidgetsTest : public EngineTest {};

TEST_F(SmallWidgetsTest, CounterBadgeGrowsWithItsText) {
    CircularCounter* counter = CircularCounter::create();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->label->getString(), "0");
    ASSERT_EQ(counter->getChildrenCount(), 3u);
    EXPECT_EQ(counter->getChildren()[0], counter->background);
    EXPECT_EQ(counter->getChildren()[1], counter->label);
    EXPECT_EQ(counter->getChildren()[2], counter->border);
    // Taken before the first setValue, to show later that a longer text resizes the background and
    // border but not the counter itself.
    const Size own = counter->getContentSize();

    counter->setValue(7);
    EXPECT_EQ(counter->label->getString(), "7");
    EXPECT_EQ(counter->background->getContentSize(), Size(48, 48));
    EXPECT_EQ(counter->border->getContentSize(), Size(48, 48));

    // A long text: badge = label width + 14, cut to whole points.
    counter->setValue("1,234,567,890");
    const float labelWidth = counter->label->getBoundingBox().size.width;
    // Makes sure the text is wide enough to pass the 48 point minimum; otherwise the width formula
    // would not be what is tested.
    ASSERT_GT(labelWidth + 14, 48.f);
    EXPECT_EQ(counter->background->getContentSize().width, std::floor(labelWidth + 14));
    EXPECT_EQ(counter->border->getContentSize(), counter->background->getContentSize());
    EXPECT_EQ(counter->getContentSize(), own);

    // Resizing the counter puts the label and background at half the new size, (80 / 2, 60 / 2),
    // and stretches the border over the whole of it.
    counter->setContentSize(Size(80, 60));
    EXPECT_EQ(counter->label->getPosition(), Vec2(40, 30));
    EXPECT_EQ(counter->background->getPosition(), Vec2(40, 30));
    EXPECT_EQ(counter->border->getContentSize(), Size(80, 60));
}

TEST_F(SmallWidgetsTest, BlockerSwallowsEverythingButFixedPriorityBelowMinusOne) {
    Scene* scene = Scene::create();
    runScene(scene);
    std::vector<std::string> got;
    auto listen = [&](const std::string& name) {
        auto* l = TouchListener::create();
        l->onTouchBegan = [&got, name](Touch*, Event*) {
            got.push_back(name);
            // Declining the touch lets it go on to the next listener, so the order of names in got
            // is the order of dispatch.
            return false;
        };
        return l;
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    Node* front = Node::create();
    ZVBlockLayer* blocker = ZVBlockLayer::create();
    scene->addChild(blocker);
    scene->addChild(front, 10);  // in front of the blocker in the tree, still under it
    dispatcher->addListenerWithSceneGraphPriority(listen("scene graph"), front);
    dispatcher->addListenerWithFixedPriority(listen("fixed 1"), 1);
    dispatcher->addListenerWithFixedPriority(listen("fixed -2"), -2);

    for (const Vec2& p : {Vec2(0, 0), Vec2(375, 667), Vec2(749, 1333)}) tapAt(p);
    // Three taps, three entries: the listener at -2 runs ahead of the blocker, which then keeps
    // the touch from the other two.
    EXPECT_EQ(got, std::vector<std::string>({"fixed -2", "fixed -2", "fixed -2"}));

    got.clear();
    blocker->removeFromParent();
    stepFrame();
    tapAt(Vec2(375, 667));
    // With the blocker gone one tap reaches the three listeners: negative priority first, then the
    // scene graph, then positive priority.
    EXPECT_EQ(got, std::vector<std::string>({"fixed -2", "scene graph", "fixed 1"}));
}

TEST_F(SmallWidgetsTest, ContentSizeToRunsFromTheStartSize) {
    Scene* scene = Scene::create();
    runScene(scene);
    Node* panel = Node::create();
    panel->setContentSize(Size(100, 0));
    scene->addChild(panel);
    KWContentSizeTo* action = KWContentSizeTo::create(0.3f, Size(100, 400));
    EXPECT_EQ(action->reverse(), nullptr);
    panel->runAction(action);
    advance(0.15);
    EXPECT_NEAR(panel->getContentSize().width, 100, 1e-3);
    // Half of 0.3 s has passed, so the height is halfway from 0 to 400.
    EXPECT_NEAR(panel->getContentSize().height, 200, 1e-3);
    // 0.15 + 0.2 s passes the 0.3 s duration; the size must land exactly on the target and not run
    // beyond it.
    advance(0.2);
    EXPECT_EQ(panel->getContentSize(), Size(100, 400));

    // A clone starts from wherever its node is when it runs: here it shrinks.
    Node* other = Node::create();
    other->setContentSize(Size(300, 800));
    scene->addChild(other);
    other->runAction(KWContentSizeTo::create(0.3f, Size(100, 400))->clone());
    advance(0.15);
    // Halfway from 300 x 800 to 100 x 400: 300 - 200 / 2 = 200 and 800 - 400 / 2 = 600.
    EXPECT_NEAR(other->getContentSize().width, 200, 1e-3);
    EXPECT_NEAR(other->getContentSize().height, 600, 1e-3);
}

struct EntityCase {
    const char* in;
    const char* out;
};

// Numeric rows sit on the edges: 1114111 (0x10FFFF) is the last Unicode code point and 1114112 the
// first value past it; 0x7FF is the last that fits two UTF-8 bytes and 0x800 the first that needs
// three. 0xD800 to 0xDFFF are surrogates, which have no valid UTF-8 form. The long run of nines is
// too big for a 64-bit integer and must not wrap round to a valid code.
const EntityCase kEntityCases[] = {
    {"Tom &amp; Jerry", "Tom & Jerry"},
    {"&lt;b&gt;&quot;x&quot;&apos;", "<b>\"x\"'"},
    {"caf&eacute; &Eacute;", "caf\xC3\xA9 \xC3\x89"},
    {"&AElig;&zwnj;&Aacute;&zeta;", "\xC3\x86\xE2\x80\x8C\xC3\x81\xCE\xB6"},  // table ends and case
    {"&euro;&hearts;", "\xE2\x82\xAC\xE2\x99\xA5"},
    {"&#65;&#x42;&#X43;&#0067;", "ABCC"},
    {"&#x1F600;&#1114111;", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
    {"&#233;&#x7FF;&#x800;", "\xC3\xA9\xDF\xBF\xE0\xA0\x80"},
    // Not references: kept as they are.
    {"AT&T & co", "AT&T & co"},
    {"&amp &ampx; &AMP;", "&amp &ampx; &AMP;"},
    {"&#1114112; &#x110000; &#99999999999999999999;", "&#1114112; &#x110000; &#99999999999999999999;"},
    {"&#; &#x; &#12a; &#-5; &# 5;", "&#; &#x; &#12a; &#-5; &# 5;"},
    {"&#0; &#xD800; &#xDFFF;", "&#0; &#xD800; &#xDFFF;"},
    {"&", "&"},
    {"trailing &#38", "trailing &#38"},
    {"&amp;amp;", "&amp;"},  // one pass only
    {"", ""},
};

TEST_F(SmallWidgetsTest, HtmlEntities) {
    for (const EntityCase& c : kEntityCases) EXPECT_EQ(decode_html_entities_utf8(c.in), c.out) << c.in;
    // Text with NUL bytes and no references passes through whole.
    const std::string withNul("a\0b&amp;", 8);
    // The explicit lengths matter, since a string built from a plain literal stops at the first
    // NUL. The reference after the NUL is still decoded, so 8 bytes become 4.
    EXPECT_EQ(decode_html_entities_utf8(withNul), std::string("a\0b&", 4));
}

TEST_F(SmallWidgetsTest, DirectorAndHelpers) {
    EXPECT_EQ(getResourcesPath("click.mp3"), "assets/click.mp3");
    EXPECT_EQ(*sizeCreate(3, 4), Size(3, 4));

    Scene* first = Scene::create();
    runScene(first);
    EXPECT_EQ(KWDirector::previousScene(), nullptr);
    Scene* second = Scene::create();
    runScene(second);
    runScene(Scene::create());
    // The stack is now first, second and an unnamed third, so the scene below the running one is
    // second.
    EXPECT_EQ(KWDirector::previousScene(), second);
    // Goes back two levels in one call, past second.
    KWDirector::popScene(first);
    stepFrame();
    EXPECT_EQ(runningScene(), first);
    EXPECT_EQ(KWDirector::previousScene(), nullptr);
}

}  // namespace
