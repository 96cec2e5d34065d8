#include "platform/CrashReports.h"
