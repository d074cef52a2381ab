#include <cstddef>
#include <cstdint>

#include "BizPacketImpl.h"

// Walks every dataset, row and field the reader admits, so that a count it
// trusted wrongly shows up as a read out of bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBiz1Unpacker reader;
    try {
        reader.Open(data, size);
    } catch (const EBizPacketError&) {
        // The datasets completed before the fault stay readable.
    }
    std::size_t seen = 0;
    for (int d = 0; d < reader.GetDatasetCount(); ++d) {
        reader.SetCurrentDataset(d);
        TBizDataset* ds = reader.GetDataset(d);
        // Rows of a dataset without fields take no bytes, so their count is not
        // bounded by the packet; the walk is.
        int rows = 0;
        for (reader.First(); !reader.Eof() && rows < 1000; reader.Next(), ++rows) {
            for (int f = 0; f < ds->GetFieldCount(); ++f) {
                TBizField* field = ds->GetField(f);
                seen += field->GetValue().toString().size();
                seen += ds->GetField(field->GetName())->GetIndex() <= f ? 1 : 0;
            }
        }
        reader.MoveBy(-3);
        reader.MoveTo(ds->GetRecordCount() / 2);
        reader.Last();
        reader.Prior();
    }
    return seen == static_cast<std::size_t>(-1) ? 1 : 0;
}
