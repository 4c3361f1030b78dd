#include "platform/desktop/resource_limits.h"

// Windows sets a process no limit on its handles or its address space that a user lowers.
TResourceLimits RaisedResourceLimits() {
    return {};
}
