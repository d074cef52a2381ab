#include "IOrderDialogHost.h"

// Not built yet: answers "not listed" until the main window overrides it.
double IOrderDialogHost::GetPriceStep(const QString&) const {
    return 0;
}
