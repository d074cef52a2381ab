/*
 * Packs, loads and prints packet bytes for the packet tests, so that expected packets can be
 * written as readable text.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "BizPacket.h"

namespace BizPacketTestUtil {

inline std::string Bytes(const TBizPacker& packer) {
    return std::string(packer.GetBuffer(), packer.GetLength());
}

inline std::string Fixture(const std::string& name) {
    // Binary mode keeps the bytes as stored; a file that cannot be opened gives an empty string.
    std::ifstream in(std::string(VELONTRA_TEST_DATA) + "/packets/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A format 1 packet is text with 0x01 separators; '|' stands for 0x01 here.
inline std::string Biz1(std::string text) {
    for (char& c : text)
        if (c == '|')
            c = '\x01';
    return text;
}

inline std::string Text(TBizField* field) {
    return field ? field->AsString() : "<none>";
}

} // namespace BizPacketTestUtil
