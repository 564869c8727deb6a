#include "platform/platform.h"

namespace platform {

PlatformInfo Platform_Start()
{
    return PlatformInfo{"headless"};
}

void Platform_Stop() {}

}  // namespace platform
