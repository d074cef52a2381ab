/*
 * Creates the kit's objects, each with one reference for the caller to release.
 */
#include "Z4SDK.h"

#include "Z4Config.h"
#include "Z4Connection.h"
#include "Z4Message.h"

IConfigInterface* NewConfig() {
    return new Z4Config();
}

IConnectionInterface* NewConnection(IConfigInterface* config) {
    // A null or foreign configuration yields null here.
    auto* own = dynamic_cast<Z4Config*>(config);
    if (!own)
        return nullptr;
    return new Z4Connection(Z4LinkSettings::fromConfig(*own));
}

IESBMessage* NewESBMessage(int) {
    return new Z4Message();
}
