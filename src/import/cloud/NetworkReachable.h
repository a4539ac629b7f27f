#pragma once

#include "platform/net/Reachability.h"

namespace Utilities {
// Whether the network can be reached now, as the import hub asks before Google Drive. Main thread.
[[nodiscard]] inline bool isNetworkReachable()
{
    return Reachability::shared().isReachable();
}
} // namespace Utilities
