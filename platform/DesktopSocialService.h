#pragma once

#include "platform/PostedListener.h"
#include "platform/SocialService.h"

namespace platform {

// No social kit on Linux: every request is answered "not available" in the next frame step.
class DesktopSocialService : public SocialService {
public:
    void init() override {}
    void setListener(SocialListener* listener) override { listener_.set(listener); }
    void login() override;
    void logout() override;
    bool isLoggedIn() override { return false; }
    std::string getAccessToken() override { return std::string(); }
    std::string getUserId() override { return std::string(); }
    // Nobody is signed in, so a profile request and the friend list get no answer.
    void api(const std::string& path, const std::string& method,
             const std::map<std::string, std::string>& params, const std::string& tag) override {}
    void shareLink(const ShareInfo& info) override;
    void openInviteDialog(const std::string& appLinkUrl, const std::string& previewUrl) override;
    void inviteFriends(const std::vector<std::string>& ids, const std::string& title,
                       const std::string& message) override;
    void requestInvitableFriends() override {}

private:
    PostedListener<SocialListener> listener_;
};

}  // namespace platform
