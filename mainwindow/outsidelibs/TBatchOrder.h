#pragma once

#include <atomic>
#include <mutex>

#include <QString>

#include "ModuleLibrary.h"

class ILibraryPages;
class IOutsideLink;
class IOutsideWindowControls;
struct THqData;

// The batch-order library c_pelvant.so in the page "批量下单", for clients with the
// batch-order right.
class TBatchOrder final : public ModuleLibrary {
public:
    static constexpr const char* FileName = "c_pelvant.so";
    static constexpr int Marker = -999988;

    TBatchOrder(IOutsideRecords& records, IOutsideMessages& messages, ILibraryPages& pages,
                IOutsideWindowControls& controls, IOutsideLink& link);

    bool Bind();
    // Quote pushes go to the library once it asked for them (its -2014). Any thread.
    bool WantsQuotes() const { return IsBound() && wantsQuotes_; }
    void ForwardQuote(const THqData& quote);

protected:
    void PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) override;

private:
    void AnswerContract(const QString& text);

    ILibraryPages& pages_;
    IOutsideWindowControls& controls_;
    IOutsideLink& link_;
    std::atomic<bool> wantsQuotes_{false};
    std::mutex receiveTextLock_; // guards receiveText_
    QString receiveText_;
};
