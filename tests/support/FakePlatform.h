/*
 * Bundles the fakes a test needs behind one object whose lifetime brackets their registration.
 * Construct it before running code that looks up platform services, then use the accessors to
 * script answers and read records.
 */
#pragma once

#include <memory>
#include <string>

#include "support/FakeActivityBridge.h"
#include "support/FakeAppleSignIn.h"
#include "support/FakeCrashReports.h"
#include "support/FakeCredentialStore.h"
#include "support/FakeImagePicker.h"
#include "support/FakePurchaseService.h"
#include "support/FakeSocialService.h"
#include "support/FakeUrlOpener.h"

// Every fake, installed into platform::Services for the bundle's lifetime (emptied again at
// destruction). The bundle and Services share the fakes, so a test can inspect them after use.
class FakePlatform {
public:
    explicit FakePlatform(const std::string& writablePath = std::string());
    ~FakePlatform();
    // A copy would share the same fakes, and its destructor would reset Services while the first
    // bundle was still in use.
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // The accessors dereference without a check: the pointers are filled during construction and
    // not reassigned afterwards.
    FakeActivityBridge& activity() { return *activity_; }
    FakeSocialService& social() { return *social_; }
    FakePurchaseService& purchase() { return *purchase_; }
    FakeCrashReports& crashReports() { return *crashReports_; }
    FakeAppleSignIn& appleSignIn() { return *appleSignIn_; }
    FakeImagePicker& imagePicker() { return *imagePicker_; }
    FakeCredentialStore& credentials() { return *credentials_; }
    FakeUrlOpener& urlOpener() { return *urlOpener_; }

private:
    std::shared_ptr<FakeActivityBridge> activity_ = std::make_shared<FakeActivityBridge>();
    std::shared_ptr<FakeSocialService> social_ = std::make_shared<FakeSocialService>();
    std::shared_ptr<FakePurchaseService> purchase_ = std::make_shared<FakePurchaseService>();
    std::shared_ptr<FakeCrashReports> crashReports_ = std::make_shared<FakeCrashReports>();
    std::shared_ptr<FakeAppleSignIn> appleSignIn_ = std::make_shared<FakeAppleSignIn>();
    // Has no initializer here because the constructor builds it with the writable path. It is
    // ready before the constructor body installs it.
    std::shared_ptr<FakeImagePicker> imagePicker_;
    std::shared_ptr<FakeCredentialStore> credentials_ = std::make_shared<FakeCredentialStore>();
    std::shared_ptr<FakeUrlOpener> urlOpener_ = std::make_shared<FakeUrlOpener>();
};
