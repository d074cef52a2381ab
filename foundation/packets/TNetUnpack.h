#pragma once

#include <vector>

#include "TField.h"

// Splits a received GBK text buffer into fields at a separator byte. The scan
// steps over double-byte characters, so a separator that can be the second
// byte of a GBK character ('|', '[', ...) splits only where it stands alone.
class TNetUnpack {
public:
    TNetUnpack();
    // Fields point into the buffer: a copy would point into the original's.
    TNetUnpack(const TNetUnpack&) = delete;
    TNetUnpack& operator=(const TNetUnpack&) = delete;

    void SetSeparator(char separator) { separator_ = separator; }
    // Copies the bytes, appends a separator when the last character is not one
    // (adding 1 to `length`) and splits; a NUL also ends a field. Returns 0.
    int Unpack(const char* buffer, int& length);
    int GetFieldCount() const { return static_cast<int>(fields_.size()); }
    // Nothing for an index outside 0 .. count - 1.
    const TField* GetField(int index) const;

private:
    std::vector<char> buffer_;
    std::vector<TField> fields_;
    char separator_ = ',';
};
