#pragma once

#include "Z4Errors.h"

// Interface ids for QueryInterface.
enum Z4InterfaceId : int {
    Z4_IID_UNKNOWN = 1,
    Z4_IID_CONFIG = 2,
    Z4_IID_CONNECTION = 3,
    Z4_IID_MESSAGE = 4,
    Z4_IID_TAG_ITEM = 5,
    Z4_IID_CONNECTION_EVENTS = 6,
};

class IZ4Unknown {
public:
    // 0 and one more reference in *object when the object offers the interface,
    // Z4_ERR_NO_INTERFACE otherwise.
    virtual int QueryInterface(int interfaceId, void** object) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    ~IZ4Unknown() = default;
};
