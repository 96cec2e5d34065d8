#include "platform/DesktopImagePicker.h"
