/*
 * Closes the held descriptor, if any, and leaves -1 so repeated resets do nothing.
 */
#include "Z4Fd.h"

#include <unistd.h>

void Z4Fd::reset() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
