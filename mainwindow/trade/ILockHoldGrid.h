#pragma once

class StringGrid;

// The lock-position dialog as the position answers see it: while it shows it asks for
// positions itself, and its holdings grid takes the answer.
class ILockHoldGrid {
public:
    virtual ~ILockHoldGrid() = default;
    virtual bool LockHoldShowing() const = 0;
    // Null while the dialog does not show.
    virtual StringGrid* LockHoldGrid() const = 0;
};
