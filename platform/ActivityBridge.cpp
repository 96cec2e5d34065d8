#include "platform/ActivityBridge.h"
