/*
 * Chooses between the two packet formats, by an explicit format or by a received packet's first
 * byte, and hands the caller ownership of the matching packer or unpacker.
 */
#include "BizPacket.h"

#include "BizPacket2Impl.h"
#include "BizPacketImpl.h"

TBizFormat DetectBizFormat(const void* buffer, std::size_t length) {
    if (!buffer || length == 0)
        return TBizFormat::Format1;
    const auto first = *static_cast<const unsigned char*>(buffer);
    // A null or empty buffer has already been taken as Format1, so the byte exists; 0x21 to 0x2F
    // is the same range TBiz2Unpacker::Open accepts.
    return first >= 0x21 && first <= 0x2F ? TBizFormat::Format2 : TBizFormat::Format1;
}

std::unique_ptr<TBizUnpacker> CreateBizUnpacker(TBizFormat format) {
    if (format == TBizFormat::Format2)
        return std::make_unique<TBiz2Unpacker>();
    return std::make_unique<TBiz1Unpacker>();
}

std::unique_ptr<TBizUnpacker> CreateBizUnpacker(const void* buffer, std::size_t length) {
    return CreateBizUnpacker(DetectBizFormat(buffer, length));
}

std::unique_ptr<TBizPacker> CreateBizPacker(TBizFormat format) {
    if (format == TBizFormat::Format2)
        return std::make_unique<TBiz2Packer>();
    return std::make_unique<TBiz1Packer>();
}
