/*
 * Keeps the process-wide table of platform services and hands out references from it. An accessor
 * takes its field from slots() and passes it through filled(), which creates the desktop version
 * only when the field is empty. Installing replaces a field, so a reference obtained earlier stays
 * valid only while something else still holds the old instance.
 */
#include "platform/Services.h"

#include "platform/DesktopActivityBridge.h"
#include "platform/DesktopAppleSignIn.h"
#include "platform/DesktopCrashReports.h"
#include "platform/DesktopCredentialStore.h"
#include "platform/DesktopImagePicker.h"
#include "platform/DesktopPurchaseService.h"
#include "platform/DesktopSocialService.h"
#include "platform/DesktopUrlOpener.h"

namespace platform {

namespace {

struct Slots {
    std::shared_ptr<ActivityBridge> activity;
    std::shared_ptr<SocialService> social;
    std::shared_ptr<PurchaseService> purchase;
    std::shared_ptr<CrashReports> crashReports;
    std::shared_ptr<AppleSignIn> appleSignIn;
    std::shared_ptr<ImagePicker> imagePicker;
    std::shared_ptr<CredentialStore> credentials;
    std::shared_ptr<UrlOpener> urlOpener;
    // Remembered for a credential store created on first use. It is empty until the defaults are
    // installed, and a store created with an empty path keeps nothing.
    std::string writablePath;
};

// Built on the first call, so the table exists no matter how early a service is asked for.
Slots& slots() {
    static Slots s;
    return s;
}

// The caller names Interface and Desktop, and Args are deduced. The arguments count only when the
// slot is empty; an instance already there is returned unchanged.
template <class Interface, class Desktop, class... Args>
Interface& filled(std::shared_ptr<Interface>& slot, Args&&... args) {
    if (!slot) slot = std::make_shared<Desktop>(std::forward<Args>(args)...);
    return *slot;
}

}  // namespace

ActivityBridge& Services::activity() {
    return filled<ActivityBridge, DesktopActivityBridge>(slots().activity);
}
SocialService& Services::social() { return filled<SocialService, DesktopSocialService>(slots().social); }
PurchaseService& Services::purchase() {
    return filled<PurchaseService, DesktopPurchaseService>(slots().purchase);
}
CrashReports& Services::crashReports() {
    return filled<CrashReports, DesktopCrashReports>(slots().crashReports);
}
AppleSignIn& Services::appleSignIn() {
    return filled<AppleSignIn, DesktopAppleSignIn>(slots().appleSignIn);
}
ImagePicker& Services::imagePicker() {
    return filled<ImagePicker, DesktopImagePicker>(slots().imagePicker);
}
CredentialStore& Services::credentials() {
    return filled<CredentialStore, DesktopCredentialStore>(slots().credentials, slots().writablePath);
}
UrlOpener& Services::urlOpener() { return filled<UrlOpener, DesktopUrlOpener>(slots().urlOpener); }

// The overload is chosen by the pointer's interface type. A bare nullptr would fit all of them
// equally and not compile, so emptying one slot takes a typed null pointer.
void Services::install(std::shared_ptr<ActivityBridge> s) { slots().activity = std::move(s); }
void Services::install(std::shared_ptr<SocialService> s) { slots().social = std::move(s); }
void Services::install(std::shared_ptr<PurchaseService> s) { slots().purchase = std::move(s); }
void Services::install(std::shared_ptr<CrashReports> s) { slots().crashReports = std::move(s); }
void Services::install(std::shared_ptr<AppleSignIn> s) { slots().appleSignIn = std::move(s); }
void Services::install(std::shared_ptr<ImagePicker> s) { slots().imagePicker = std::move(s); }
void Services::install(std::shared_ptr<CredentialStore> s) { slots().credentials = std::move(s); }
void Services::install(std::shared_ptr<UrlOpener> s) { slots().urlOpener = std::move(s); }

// Unlike the accessors, this replaces instances that are already there, so custom ones have to be
// installed after it.
void Services::installDesktopDefaults(const std::string& writablePath) {
    Slots& s = slots();
    s.writablePath = writablePath;
    s.activity = std::make_shared<DesktopActivityBridge>();
    s.social = std::make_shared<DesktopSocialService>();
    s.purchase = std::make_shared<DesktopPurchaseService>();
    s.crashReports = std::make_shared<DesktopCrashReports>();
    s.appleSignIn = std::make_shared<DesktopAppleSignIn>();
    s.imagePicker = std::make_shared<DesktopImagePicker>();
    s.credentials = std::make_shared<DesktopCredentialStore>(writablePath);
    s.urlOpener = std::make_shared<DesktopUrlOpener>();
}

// The writable path is cleared too, so a credential store created on first use after this keeps
// nothing.
void Services::reset() { slots() = Slots(); }

}  // namespace platform
