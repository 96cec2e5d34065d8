/*
 * Simulates a store by looking up canned answers and posting them to the purchase listener. Calls
 * are recorded first, then answered if the test has set something; otherwise they stay open until
 * a fire method is called. Canned answers are not used up, so repeating a call repeats its result.
 */
#include "support/FakePurchaseService.h"

using platform::Product;
using platform::PurchaseListener;

void FakePurchaseService::init() {
    ++initCount;
    // Unset means silence, false posts only onInitialized(false), and true posts
    // onInitialized(true) followed by the product list when there is one.
    if (!initAnswer) return;
    fireInitialized(*initAnswer);
    if (*initAnswer && products) fireProductRequestSuccess(*products);
}

void FakePurchaseService::refresh() {
    ++refreshCount;
    // The list outranks productFailure when both are set.
    if (products) fireProductRequestSuccess(*products);
    else if (productFailure) fireProductRequestFailure(*productFailure);
}

void FakePurchaseService::setListener(PurchaseListener* listener) {
    // A null listener is recorded too, so the history also shows when the listener was cleared.
    listenersSet.push_back(listener);
    listener_.set(listener);
}

Product FakePurchaseService::productNamed(const std::string& name) const {
    if (products) {
        for (const auto& p : *products)
            if (p.name == name) return p;
    }
    Product p;
    p.name = name;
    return p;
}

void FakePurchaseService::purchase(const std::string& productName) {
    purchases.push_back(productName);
    auto answer = purchaseAnswers.find(productName);
    // Without an answer for this name the purchase stays pending, though it is already in the
    // record.
    if (answer == purchaseAnswers.end()) return;
    Product product = productNamed(productName);
    // Only Failure uses the answer's message; the other outcomes carry just the product.
    switch (answer->second.outcome) {
        case Outcome::Success: fireSuccess(product); break;
        case Outcome::Failure: fireFailure(product, answer->second.message); break;
        case Outcome::Canceled: fireCanceled(product); break;
        case Outcome::Restored: fireRestored(product); break;
    }
}

void FakePurchaseService::fireInitialized(bool ok) {
    listener_.post([ok](PurchaseListener& l) { l.onInitialized(ok); });
}
void FakePurchaseService::fireSuccess(const Product& product) {
    listener_.post([product](PurchaseListener& l) { l.onSuccess(product); });
}
void FakePurchaseService::fireFailure(const Product& product, const std::string& msg) {
    listener_.post([product, msg](PurchaseListener& l) { l.onFailure(product, msg); });
}
void FakePurchaseService::fireCanceled(const Product& product) {
    listener_.post([product](PurchaseListener& l) { l.onCanceled(product); });
}
void FakePurchaseService::fireRestored(const Product& product) {
    listener_.post([product](PurchaseListener& l) { l.onRestored(product); });
}
void FakePurchaseService::fireProductRequestSuccess(const std::vector<Product>& list) {
    listener_.post([list](PurchaseListener& l) { l.onProductRequestSuccess(list); });
}
void FakePurchaseService::fireProductRequestFailure(const std::string& msg) {
    listener_.post([msg](PurchaseListener& l) { l.onProductRequestFailure(msg); });
}
// No canned answer leads here. Even Outcome::Restored posts only onRestored, so a test must call
// this itself to end a restore.
void FakePurchaseService::fireRestoreComplete(bool ok, const std::string& msg) {
    listener_.post([ok, msg](PurchaseListener& l) { l.onRestoreComplete(ok, msg); });
}
