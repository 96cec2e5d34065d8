/*
 * Ties a delegate's lifetime to its registration and forwards attach requests to the shared
 * InputMethod.
 */
#include "engine/InputMethodDelegate.h"

#include "engine/InputMethod.h"

namespace engine {

InputMethodDelegate::InputMethodDelegate() { InputMethod::getInstance()->addDelegate(this); }

// A copy registers under its own address and starts out unattached, even when its source is
// attached.
InputMethodDelegate::InputMethodDelegate(const InputMethodDelegate&) { InputMethod::getInstance()->addDelegate(this); }

InputMethodDelegate::~InputMethodDelegate() { InputMethod::getInstance()->removeDelegate(this); }

bool InputMethodDelegate::attachWithIME() { return InputMethod::getInstance()->attach(this); }

bool InputMethodDelegate::detachWithIME() { return InputMethod::getInstance()->detach(this); }

bool InputMethodDelegate::isAttachedWithIME() const { return InputMethod::getInstance()->attachedDelegate() == this; }

}  // namespace engine
