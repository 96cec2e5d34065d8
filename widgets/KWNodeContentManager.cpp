#include "widgets/KWNodeContentManager.h"

// The rules live in the header: applyToNode is a template over the node type.
