/*
 * Queues in-app banners and shows them one after another on the running scene. Adding an entry
 * starts a repeating one-second check, which takes the next entry once no banner is showing and
 * stops itself when the queue is empty. showMsg() builds the banner and runs its slide in, wait
 * and slide out, and bannerFinished() then clears showing_ and current_ so that the check can go
 * on.
 */
#include "widgets/KWNotificationsManager.h"

#include <algorithm>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "util/DesignScale.h"
#include "widgets/NotificationLayerColor.h"

using engine::Director;
using engine::Vec2;

namespace {

const char* kCheckKey = "__KWNotificationsManager";
const char* kBannerName = "layerMsgNotif";
KWNotificationsManager* g_instance = nullptr;

}  // namespace

KWNotificationsManager* KWNotificationsManager::getInstance() {
    if (!g_instance) {
        g_instance = new KWNotificationsManager();
        g_instance->init();
    }
    return g_instance;
}

void KWNotificationsManager::destroyInstance() {
    if (!g_instance) return;
    KWNotificationsManager* m = g_instance;
    // Cleared before the release, so getInstance() does not hand out an instance that is being
    // destroyed.
    g_instance = nullptr;
    m->release();
}

// The scheduler forgets the check through the destroyed hook.
KWNotificationsManager::~KWNotificationsManager() = default;

void KWNotificationsManager::addNotification(const ZVNotifData& data) {
    queue_.push_back(data);
    startCheck();
}

void KWNotificationsManager::startCheck() {
    engine::Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Asks the scheduler as well: a check lost with an old director must not block the queue.
    if (running_ && scheduler->isScheduled(kCheckKey, this)) return;
    stopCheck();
    scheduler->schedule([this](float) { checkNotif(); }, this, 1.0f, engine::Scheduler::REPEAT_FOREVER, 0.f,
                        false, kCheckKey);
    running_ = true;
}

void KWNotificationsManager::stopCheck() {
    Director::getInstance()->getScheduler()->unschedule(kCheckKey, this);
    running_ = false;
}

void KWNotificationsManager::clearQueue() { queue_.clear(); }

bool KWNotificationsManager::currentBannerIsShown() const {
    if (!current_) return false;
    engine::Scene* running = Director::getInstance()->getRunningScene();
    return current_->isRunning() && running && current_->getScene() == running;
}

void KWNotificationsManager::checkNotif() {
    // An empty queue ends the check even while the last banner is up; that banner's own actions
    // finish it.
    if (queue_.empty()) {
        stopCheck();
        return;
    }
    if (showing_) {
        if (currentBannerIsShown()) return;
        // The scene changed under the banner: its run will not end here, so the queue moves on.
        if (current_) current_->removeFromParent();
        current_.reset();
        showing_ = false;
    }
    // Copied, since the erase destroys the stored entry. It leaves the queue before showMsg()
    // runs, so an entry with an empty message is dropped and not tried again.
    const ZVNotifData next = queue_.front();
    queue_.erase(queue_.begin());
    showMsg(next);
}

void KWNotificationsManager::showMsg(const ZVNotifData& data) {
    if (data.message.empty()) return;
    Director* director = Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) return;

    const engine::Size scale = getDesignScale();
    const float g = std::min(scale.width, scale.height);
    const engine::Size visible = director->getVisibleSize();
    const int height = static_cast<int>(102.f * g);

    // Found by name, because a banner that closeCurrent() is sliding out is no longer in current_.
    // The next line covers a banner left on another scene.
    if (engine::Node* old = scene->getChildByName(kBannerName)) old->removeFromParent();
    if (current_ && current_->getParent()) current_->removeFromParent();
    current_.reset();

    NotificationLayerColor* banner = NotificationLayerColor::create(engine::Color4B(30, 30, 30, 200), visible.width,
                                                                    static_cast<float>(height));
    if (!banner) return;
    banner->setName(kBannerName);
    banner->setExtraText(data.extraText);
    banner->setPosition(0, visible.height);

    // Without its icon the banner still shows the text, from the icon's left margin.
    float iconRight = 10.f * g;
    float iconWidth = 0.f;
    float textY = static_cast<float>(height / 2);
    if (engine::Sprite* icon = engine::Sprite::create(data.icon)) {
        icon->setScale(g);
        icon->setAnchorPoint(Vec2(0.f, 0.5f));
        icon->setPosition(10.f * g, static_cast<float>(height / 2));
        banner->addChild(icon);
        const engine::Rect box = icon->getBoundingBox();
        iconRight = box.getMaxX();
        iconWidth = box.size.width;
        textY = box.getMidY();
    }
    // On a screen 960 wide with g = 1, an 80 wide icon spans 10 to 90, so the text starts at 100
    // and is 860 wide. Without an icon it starts at 20 and is 940 wide. Both end at 960.
    const float textWidth = std::max(0.f, visible.width - iconWidth - 20.f * g);
    engine::Label* label = engine::Label::createWithTTF(data.message, "fonts/ITCAvantGardeStd-Demi.otf", 24.f * g,
                                                        engine::Size(textWidth, 0.f), engine::TextHAlignment::Left);
    if (label) {
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->setPosition(static_cast<float>(static_cast<int>(10.f * g + iconRight)), textY);
        label->setTextColor(engine::Color4B(230, 230, 230, 255));
        banner->addChild(label);
    }

    scene->addChild(banner);
    current_ = banner;
    showing_ = true;
    // With a visible height of 640 and a banner height of 102, the run goes from y = 640 to 538
    // and back; with data.seconds = 3 it takes 3.5 seconds in all.
    banner->runAction(engine::Sequence::create({
        engine::MoveTo::create(0.3f, Vec2(0.f, visible.height - static_cast<float>(height))),
        engine::Delay::create(data.seconds),
        engine::MoveTo::create(0.2f, Vec2(0.f, visible.height)),
        engine::CallFunction::create([this, banner] { bannerFinished(banner); }),
    }));
}

void KWNotificationsManager::bannerFinished(NotificationLayerColor* banner) {
    // Dropping current_ and leaving the scene could release the last reference, so this one keeps
    // the banner alive to the end of the method.
    engine::RefPtr<NotificationLayerColor> keep(banner);
    if (current_.get() == banner) current_.reset();
    showing_ = false;
    banner->removeFromParent();
}

void KWNotificationsManager::closeCurrent() {
    Director* director = Director::getInstance();
    if (engine::Scene* scene = director->getRunningScene()) {
        if (engine::Node* banner = scene->getChildByName(kBannerName)) {
            // Ends the running sequence, so bannerFinished() is not called for this banner; the
            // new sequence slides it out from wherever it stands and removes it.
            banner->stopAllActions();
            banner->runAction(engine::Sequence::create({
                engine::MoveTo::create(0.2f, Vec2(0.f, director->getVisibleSize().height)),
                engine::RemoveSelf::create(true),
            }));
        }
    }
    current_.reset();
    showing_ = false;
}
