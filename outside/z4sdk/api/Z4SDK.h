#pragma once

// The middleware kit: configurations, connections, messages and their tag
// items. Objects are reference-counted: a factory hands out one reference that
// the caller releases; Z4Ptr does that automatically.

#include "IConfigInterface.h"
#include "IConnectionEvents.h"
#include "IConnectionInterface.h"
#include "IESBMessage.h"
#include "IESBTagItem.h"
#include "IZ4Unknown.h"
#include "Z4Errors.h"

#define Z4SDK_API __attribute__((visibility("default")))

extern "C" {
Z4SDK_API IConfigInterface* NewConfig();
Z4SDK_API IConnectionInterface* NewConnection(IConfigInterface* config);
Z4SDK_API IESBMessage* NewESBMessage(int reserved);
}
