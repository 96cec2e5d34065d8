#include "platform/CredentialStore.h"
