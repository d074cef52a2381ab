#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QByteArray>

#include "BizPacket.h"

// A received answer of one row, packed in format 1 and opened, as the answer thread
// gives it to the dispatcher.
inline std::string AnswerBytes(std::initializer_list<std::pair<const char*, std::string>> fields) {
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    packer->BeginPack();
    for (const auto& field : fields)
        packer->AddStrField(field.first, 255);
    for (const auto& field : fields)
        packer->SetValue(field.first, field.second);
    packer->EndPack();
    return std::string(packer->GetBuffer(), packer->GetLength());
}

inline std::unique_ptr<TBizUnpacker>
OpenAnswer(std::initializer_list<std::pair<const char*, std::string>> fields) {
    const std::string bytes = AnswerBytes(fields);
    auto reader = CreateBizUnpacker(bytes.data(), bytes.size());
    reader->Open(bytes.data(), bytes.size());
    return reader;
}

// The fields of a packet the plug-in handed to the host, by name.
inline std::map<std::string, std::string> PacketFields(const QByteArray& bytes) {
    std::map<std::string, std::string> fields;
    const auto reader = CreateBizUnpacker(bytes.constData(), bytes.size());
    reader->Open(bytes.constData(), bytes.size());
    for (int i = 0; i < reader->GetFieldCount(); ++i)
        fields[reader->GetField(i)->GetName()] = reader->GetField(i)->AsString();
    return fields;
}
