#include "support/FakeUrlOpener.h"
