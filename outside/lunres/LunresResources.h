#pragma once

// One embedded resource; the list ends with a row whose type is null.
struct LunresResource {
    const char* type;
    const char* name;
    const unsigned char* data;
    unsigned long size;
};

const LunresResource* LunresResources();
