#pragma once

// Who follows an order up once the trade link's answer numbered it. Called on the
// kit's thread: the receiver hands the work to its own thread.
class IOrderNumbers {
public:
    virtual ~IOrderNumbers() = default;

    // The order under `handle` (function 1004) was taken under `entrustNo`.
    virtual void EntrustAnswered(int handle, int entrustNo) = 0;
};
