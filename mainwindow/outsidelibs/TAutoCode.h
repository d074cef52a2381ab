#pragma once

#include <atomic>
#include <cstdint>

#include "ModuleLibrary.h"

class IAutoCodeHost;
class ILibraryPages;

// The automatic contract-code library c_dorisk.so in the drop-down panel `pnlautocode`
// under the contract box.
class TAutoCode final : public ModuleLibrary {
public:
    static constexpr const char* FileName = "c_dorisk.so";

    TAutoCode(IOutsideRecords& records, IOutsideMessages& messages, ILibraryPages& pages,
              IAutoCodeHost& autoCode);

    bool Bind();
    // The library's second window, which keeps the panel open under the cursor.
    std::uint64_t SecondWindow() const { return secondWindow_; }

protected:
    void PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) override;

private:
    ILibraryPages& pages_;
    IAutoCodeHost& autoCode_;
    std::atomic<std::uint64_t> secondWindow_{0};
};
