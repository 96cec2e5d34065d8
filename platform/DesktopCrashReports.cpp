#include "platform/DesktopCrashReports.h"
