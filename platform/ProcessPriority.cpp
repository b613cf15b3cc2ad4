// The process priority through the nice value.
#include "platform/ProcessPriority.h"

#include <sys/resource.h>

#include <cerrno>

namespace vek {

namespace {

int CurrentNice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    return errno == 0 ? nice : 0;
}

}  // namespace

int NiceProcessPriority::RaiseProcessPriority() {
    // Try the highest first: without the right to raise, only values at or above the current
    // one are allowed, so the first success is the best there is.
    const int start = CurrentNice();
    for (int nice = kHighNice; nice < start; ++nice) {
        if (setpriority(PRIO_PROCESS, 0, nice) == 0) break;
    }
    return CurrentNice();
}

}  // namespace vek
