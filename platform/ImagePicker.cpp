#include "platform/ImagePicker.h"
