/*
 * Registers the fakes under their platform interfaces on construction and clears the registry on
 * destruction.
 */
#include "support/FakePlatform.h"

#include "platform/Services.h"

using platform::Services;

FakePlatform::FakePlatform(const std::string& writablePath)
    : imagePicker_(std::make_shared<FakeImagePicker>(writablePath)) {
    // The conversion passes the interface type to install(), while the new pointer shares
    // ownership with the member.
    Services::install(std::shared_ptr<platform::ActivityBridge>(activity_));
    Services::install(std::shared_ptr<platform::SocialService>(social_));
    Services::install(std::shared_ptr<platform::PurchaseService>(purchase_));
    Services::install(std::shared_ptr<platform::CrashReports>(crashReports_));
    Services::install(std::shared_ptr<platform::AppleSignIn>(appleSignIn_));
    Services::install(std::shared_ptr<platform::ImagePicker>(imagePicker_));
    Services::install(std::shared_ptr<platform::CredentialStore>(credentials_));
    Services::install(std::shared_ptr<platform::UrlOpener>(urlOpener_));
}

// This body runs before the members are destroyed, so the fakes still exist during the reset.
FakePlatform::~FakePlatform() { Services::reset(); }
