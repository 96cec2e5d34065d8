/*
 * Runs three small services behind one singleton: the busy overlay, the stored tutorial switch and
 * the FAQ list. The overlay is a node owned by its parent, so loadingLayer is only a remembered
 * pointer, and the layer's callbacks clear it when the layer goes. Actions and replies that finish
 * later reach the singleton through a weak copy of alive_, whose pointer is null once the
 * singleton is destroyed. With fadingOut_, loadingLayer tells whether there is no overlay, one on
 * show, or one on its way out.
 */
#include "data/ZVApp.h"

#include <string>

#include "data/ZVApi.h"
#include "data/ZVJson.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/HttpResponse.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "screens/common/ZVWaitingLayer.h"

using engine::SettingsStore;

namespace {

const char kFirstTimeKey[] = "__appFirstTime___";
const char kTutorialKey[] = "__ZVTutorialEnabled__";
constexpr int kOverlayZ = 10000;
constexpr std::uint8_t kOverlayOpacity = 200;
constexpr float kFadeSeconds = 0.3f;
constexpr int kFaqRequest = 38;

}  // namespace

ZVApp* ZVApp::_appManager = nullptr;

ZVApp* ZVApp::getInstance() {
    if (!_appManager) {
        // The pointer is stored before the request goes out, so a getInstance() call made along
        // the way finds this object and does not build a second one.
        _appManager = new ZVApp();
        _appManager->reloadFaqs(nullptr);
    }
    return _appManager;
}

void ZVApp::destroyInstance() {
    delete _appManager;
    _appManager = nullptr;
}

// The shared cell holds the address of this object. Callbacks must test both the lock and the
// pointer inside, since a lock taken earlier can outlive the object.
ZVApp::ZVApp() : alive_(std::make_shared<ZVApp*>(this)) {}

ZVApp::~ZVApp() {
    *alive_ = nullptr;
    // The overlay belongs to its parent; it must not call back into a dead service object.
    if (loadingLayer) {
        loadingLayer->onDestroyed = nullptr;
        loadingLayer->onLeaving = nullptr;
    }
}

void ZVApp::showLoadingScreen(bool show, engine::Node* parent) {
    if (show) {
        // At most one overlay is remembered: a second show changes nothing, unless the overlay is
        // fading out, and its `parent` is then ignored.
        if (loadingLayer) {
            if (fadingOut_) {
                // Cancel the pending removal and fade back in from where the fade-out is.
                fadingOut_ = false;
                // Stopping the actions also drops the removal waiting at the end of the fade-out
                // sequence; otherwise the overlay would vanish after being shown again.
                loadingLayer->stopAllActions();
                loadingLayer->runAction(engine::FadeTo::create(kFadeSeconds, kOverlayOpacity));
            }
            return;
        }
        engine::Node* holder = parent ? parent : engine::Director::getInstance()->getRunningScene();
        if (!holder) return;
        auto* layer = new (std::nothrow) ZVWaitingLayer();
        if (!layer) return;
        // Until autorelease() below the layer belongs to this function, so a failed init has to
        // delete it directly.
        if (!layer->init()) {
            delete layer;
            return;
        }
        layer->autorelease();
        loadingLayer = layer;
        fadingOut_ = false;
        std::weak_ptr<ZVApp*> weak = alive_;
        layer->onDestroyed = [weak, layer]() {
            if (auto alive = weak.lock())
                if (*alive && (*alive)->loadingLayer == layer) {
                    (*alive)->loadingLayer = nullptr;
                    (*alive)->fadingOut_ = false;
                }
        };
        // A covered scene keeps its overlay paused: forget it so the next screen gets its own, and
        // let it fade out and go when its scene is shown again, so that scene is not left blocked.
        layer->onLeaving = [weak, layer]() {
            auto alive = weak.lock();
            ZVApp* self = alive ? *alive : nullptr;
            if (!self || self->loadingLayer != layer) return;
            // fadeOutAndRemove() works on loadingLayer, so it must run before the pointer is
            // cleared.
            if (!self->fadingOut_) self->fadeOutAndRemove();
            self->loadingLayer = nullptr;
            self->fadingOut_ = false;
        };
        // Starts invisible so that the action below fades it in, from 0 to 200 in 0.3 s.
        layer->setOpacity(0);
        holder->addChild(layer);
        layer->setLocalZOrder(kOverlayZ);
        layer->runAction(engine::FadeTo::create(kFadeSeconds, kOverlayOpacity));
        return;
    }

    // A second hide during the fade-out is ignored, as it would start the fade anew and delay the
    // removal.
    if (!loadingLayer || fadingOut_) return;
    fadeOutAndRemove();
}

void ZVApp::fadeOutAndRemove() {
    fadingOut_ = true;
    ZVWaitingLayer* layer = loadingLayer;
    std::weak_ptr<ZVApp*> weak = alive_;
    // A fade-in still running would work against the fade-out on the same opacity.
    layer->stopAllActions();
    layer->runAction(engine::Sequence::create({
        engine::FadeOut::create(kFadeSeconds),
        engine::CallFunction::create([weak, layer]() {
            // Forgets the layer only if it is still the remembered one; a newer overlay may have
            // taken its place after onLeaving.
            if (auto alive = weak.lock())
                if (*alive && (*alive)->loadingLayer == layer) {
                    (*alive)->loadingLayer = nullptr;
                    (*alive)->fadingOut_ = false;
                }
            // Runs even when the singleton is gone, so the overlay still leaves the screen.
            layer->removeFromParent(true);
        }),
    }));
}

void ZVApp::setTutorialEnable(bool enable) {
    SettingsStore* store = SettingsStore::getInstance();
    store->setBool(kTutorialKey, enable);
    store->flush();
}

bool ZVApp::isTutorialEnabled() {
    SettingsStore* store = SettingsStore::getInstance();
    // The first-time key is written once, so a later setTutorialEnable(false) lasts. Before the
    // first question it does not: that question sets the switch to true.
    if (!store->getBool(kFirstTimeKey, false)) {
        store->setBool(kFirstTimeKey, true);
        store->flush();
        setTutorialEnable(true);
    }
    return store->getBool(kTutorialKey, false);
}

void ZVApp::reloadFaqs(std::function<void(bool)> callback) {
    auto* api = new ZVApi();
    std::weak_ptr<ZVApp*> weak = alive_;
    api->completion = [weak, callback, api](engine::HttpClient*, engine::HttpResponse* response) {
        auto alive = weak.lock();
        ZVApp* self = alive ? *alive : nullptr;
        // A 200 whose body is not a list is a failure: it neither replaces the rows nor reports success.
        rapidjson::Document doc;
        const std::string body = response ? response->getResponseDataString() : std::string();
        const bool reached = response && response->getResponseCode() == 200 && ZVJson::parseArray(body, doc);
        if (self && reached) self->faqs = ZVFaq::loadFromString(body);
        // When the singleton is gone the callback is not called at all.
        if (self && callback) callback(reached);
        // Must come last: it destroys the completion being run, along with its copy of `callback`.
        delete api;
    };
    api->sendRequest(kFaqRequest, "", false);
}

void ZVApp::updateScoreAndBB() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("AppScoreAndBBUpdateNotification");
}
