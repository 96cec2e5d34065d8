#pragma once

#include <memory>
#include <string>

#include "platform/ActivityBridge.h"
#include "platform/AppleSignIn.h"
#include "platform/CrashReports.h"
#include "platform/CredentialStore.h"
#include "platform/ImagePicker.h"
#include "platform/PurchaseService.h"
#include "platform/SocialService.h"
#include "platform/UrlOpener.h"

namespace platform {

// Holds one instance of each platform interface, installed at start-up by the app or the harness.
// Instances are shared: an installer may keep its own pointer to inspect them. An accessor whose
// slot is empty installs the desktop implementation first, so a call never lands on null.
// Main thread only.
class Services {
public:
    static ActivityBridge& activity();
    static SocialService& social();
    static PurchaseService& purchase();
    static CrashReports& crashReports();
    static AppleSignIn& appleSignIn();
    static ImagePicker& imagePicker();
    static CredentialStore& credentials();
    static UrlOpener& urlOpener();

    // Null empties the slot.
    static void install(std::shared_ptr<ActivityBridge> service);
    static void install(std::shared_ptr<SocialService> service);
    static void install(std::shared_ptr<PurchaseService> service);
    static void install(std::shared_ptr<CrashReports> service);
    static void install(std::shared_ptr<AppleSignIn> service);
    static void install(std::shared_ptr<ImagePicker> service);
    static void install(std::shared_ptr<CredentialStore> service);
    static void install(std::shared_ptr<UrlOpener> service);

    // The Linux implementations; the credential store keeps its file under writablePath, which is
    // also used for a credential store installed later on first use.
    static void installDesktopDefaults(const std::string& writablePath);
    // Empties every slot (the harness at teardown).
    static void reset();
};

}  // namespace platform
