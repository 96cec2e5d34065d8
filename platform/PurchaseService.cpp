#include "platform/PurchaseService.h"
