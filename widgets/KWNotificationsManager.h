#pragma once

#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "widgets/ZVNotifData.h"

class NotificationLayerColor;

// The process-wide queue of in-app banners, shown one at a time on the running scene. Never added
// to a scene: it is only the target of its one-second check, which runs while banners wait.
class KWNotificationsManager : public engine::Node {
public:
    static KWNotificationsManager* getInstance();
    static void destroyInstance();
    ~KWNotificationsManager() override;

    void addNotification(const ZVNotifData& data);
    void startCheck();
    void stopCheck();
    void clearQueue();
    void checkNotif();
    // At once, outside the queue; replaces the banner on screen.
    void showMsg(const ZVNotifData& data);
    void closeCurrent();

    bool isChecking() const { return running_; }
    bool isShowing() const { return showing_; }
    std::vector<ZVNotifData>& getQueue() { return queue_; }

private:
    KWNotificationsManager() = default;
    // A banner left behind on a scene that is no longer running will not finish its run there.
    bool currentBannerIsShown() const;
    void bannerFinished(NotificationLayerColor* banner);

    bool running_ = false;
    bool showing_ = false;
    std::vector<ZVNotifData> queue_;
    engine::RefPtr<NotificationLayerColor> current_;
};
