/*
 * Hands out the library's tunnel factory; Create gives null when memory runs out.
 */
#include "TarnixProxy.h"
#include "TarnixTunnel.h"

namespace {

TProxyTunnel* createTunnel() {
    return new (std::nothrow) TarnixTunnel();
}

const TProxyClass proxyClass{&createTunnel};

} // namespace

extern "C" const TProxyClass* RegProxy() {
    return &proxyClass;
}
