/*
 * Turns core dumps off through two separate kernel settings, the core size limit and the dumpable
 * flag, unless the environment variable holds exactly "1".
 */
#include "CoreDumps.h"

#include <cstdlib>
#include <cstring>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

bool DumpsAsked() {
    const char* value = std::getenv(CoreDumps::EnvironmentVariable);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace

bool CoreDumps::DisableUnlessAsked() {
    if (DumpsAsked())
        return false;
    const rlimit none{0, 0};
    const bool limited = setrlimit(RLIMIT_CORE, &none) == 0;
    // Tried even when the limit was refused, so one failure does not cost the other protection.
    const bool hidden = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && hidden;
}

bool CoreDumps::Disabled() {
    rlimit limit{};
    if (getrlimit(RLIMIT_CORE, &limit) != 0)
        return false;
    return limit.rlim_cur == 0 && limit.rlim_max == 0 && prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
}
