#pragma once

#include <atomic>

#include <QString>

#include "ModuleLibrary.h"
#include "RealPLProfit.h"

class ILibraryPages;
class IOutsideLink;
class IOutsideWindowControls;
class IProfitHost;
struct THqData;

// The real-time profit-and-loss library c_brintal.so in the panel `pnlRealPL` below the
// order panel: it computes position profits and the fund line from the quotes, and the
// host writes them into the position and fund grids.
class TRealPL final : public ModuleLibrary {
public:
    static constexpr const char* FileName = "c_brintal.so";
    static constexpr int Marker = -999977;

    TRealPL(IOutsideRecords& records, IOutsideMessages& messages, ILibraryPages& pages,
            IOutsideWindowControls& controls, IOutsideLink& link, IProfitHost& profit);

    bool Bind();
    // The position grid again from the library's list (after a scroll or a resize).
    void UpdateHoldProfit();
    QString StoredText() const { return storedText_; }

protected:
    void PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) override;

private:
    ILibraryPages& pages_;
    IOutsideWindowControls& controls_;
    IOutsideLink& link_;
    IProfitHost& profit_;
    const RealPLProfitList* profits_ = nullptr; // the library's, while it is bound
    QString storedText_;
};
