/*
 * Turns each request into a posted failure for the listener, so callers take the same asynchronous
 * path as with a real store.
 */
#include "platform/DesktopPurchaseService.h"

namespace platform {

namespace {
const char* const kNotAvailable = "not available";
}

void DesktopPurchaseService::init() {
    listener_.post([](PurchaseListener& l) { l.onInitialized(false); });
}

void DesktopPurchaseService::refresh() {
    listener_.post([](PurchaseListener& l) { l.onProductRequestFailure(kNotAvailable); });
}

void DesktopPurchaseService::purchase(const std::string& productName) {
    Product product;
    product.name = productName;
    // The product is captured by value because the lambda runs after this call has returned.
    listener_.post([product](PurchaseListener& l) { l.onFailure(product, kNotAvailable); });
}

}  // namespace platform
