#include "platform/SocialService.h"
