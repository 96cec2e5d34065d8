#include "platform/AppleSignIn.h"
