#pragma once

#include <string>
#include <vector>

namespace platform {

struct Product {
    std::string name;  // the name the app configures, e.g. "BB_2000"
    std::string id;    // the store's product id
    std::string title;
    std::string description;
    std::string priceText;  // localized, with its currency
    double priceValue = 0.0;
    std::string currency;
    std::string receipt;
    std::string transactionId;
};

// The purchase kit's answers; the store screen implements them. Every call arrives on the main thread.
class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void onInitialized(bool ok) {}
    virtual void onSuccess(const Product& product) {}
    virtual void onFailure(const Product& product, const std::string& msg) {}
    virtual void onCanceled(const Product& product) {}
    virtual void onRestored(const Product& product) {}
    virtual void onProductRequestSuccess(const std::vector<Product>& products) {}
    virtual void onProductRequestFailure(const std::string& msg) {}
    virtual void onRestoreComplete(bool ok, const std::string& msg) {}
};

// In-app purchase.
class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    virtual void init() = 0;
    // Honoured only in debug builds: a release build never talks to the store's sandbox.
    virtual void setDebug(bool on) = 0;
    virtual void refresh() = 0;
    // Not owned; null stops the answers.
    virtual void setListener(PurchaseListener* listener) = 0;
    virtual void purchase(const std::string& productName) = 0;

    static constexpr bool debugAllowed() {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }
};

}  // namespace platform
