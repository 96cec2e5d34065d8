#include "support/FakeCrashReports.h"
