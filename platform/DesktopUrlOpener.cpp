#include "platform/DesktopUrlOpener.h"
