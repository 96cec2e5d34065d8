#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/PostedListener.h"
#include "platform/PurchaseService.h"

// Scriptable purchase kit: canned answers in the public fields, every call recorded, and fire
// methods for each listener call, posted to the main thread.
class FakePurchaseService : public platform::PurchaseService {
public:
    enum class Outcome { Success, Failure, Canceled, Restored };
    struct PurchaseAnswer {
        Outcome outcome = Outcome::Success;
        std::string message;
    };

    void init() override;
    void setDebug(bool on) override { debug = on; debugCalls.push_back(on); }
    void refresh() override;
    void setListener(platform::PurchaseListener* listener) override;
    void purchase(const std::string& productName) override;

    platform::PurchaseListener* listener() const { return listener_.get(); }
    // The product named so in `products`, or one that carries only the name.
    platform::Product productNamed(const std::string& name) const;

    void fireInitialized(bool ok);
    void fireSuccess(const platform::Product& product);
    void fireFailure(const platform::Product& product, const std::string& msg);
    void fireCanceled(const platform::Product& product);
    void fireRestored(const platform::Product& product);
    void fireProductRequestSuccess(const std::vector<platform::Product>& list);
    void fireProductRequestFailure(const std::string& msg);
    void fireRestoreComplete(bool ok, const std::string& msg);

    // Canned answers: init answers onInitialized and, when it succeeds and products are set,
    // the product list; refresh answers the list or productFailure.
    std::optional<bool> initAnswer;
    std::optional<std::vector<platform::Product>> products;
    std::optional<std::string> productFailure;
    std::map<std::string, PurchaseAnswer> purchaseAnswers;  // by product name
    // Records.
    bool debug = false;
    std::vector<bool> debugCalls;
    int initCount = 0, refreshCount = 0;
    std::vector<std::string> purchases;
    std::vector<platform::PurchaseListener*> listenersSet;

private:
    platform::PostedListener<platform::PurchaseListener> listener_;
};
