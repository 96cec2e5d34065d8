#include "support/FakeCredentialStore.h"
