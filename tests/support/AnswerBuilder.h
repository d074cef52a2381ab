#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BizPacket.h"

// Builds a format-1 answer body from a field list and rows of texts, and opens a
// reader on it, as the answer worker does.
class AnswerBuilder {
public:
    AnswerBuilder(std::initializer_list<std::string> fields) : fields_(fields) {}
    explicit AnswerBuilder(std::vector<std::string> fields) : fields_(std::move(fields)) {}

    AnswerBuilder& Row(std::vector<std::string> values) {
        rows_.push_back(std::move(values));
        return *this;
    }

    std::string Body() const {
        if (rows_.empty()) {
            // The fields and no row: the packer always ends with a row, so write it out.
            char header[16];
            std::snprintf(header, sizeof header, "%04zu\x01%08d\x01", fields_.size(), 0);
            std::string bytes(header);
            for (const std::string& field : fields_) {
                bytes += field + '\x01';
            }
            return bytes;
        }
        const auto packer = CreateBizPacker(TBizFormat::Format1);
        packer->BeginPack();
        for (const std::string& field : fields_) {
            packer->AddStrField(field, 255);
        }
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            if (r > 0) {
                packer->AppendRow();
            }
            for (std::size_t f = 0; f < fields_.size(); ++f) {
                packer->SetValue(fields_[f], BizValue(rows_[r][f]));
            }
        }
        packer->EndPack();
        return std::string(packer->GetBuffer(), packer->GetLength());
    }

    std::unique_ptr<TBizUnpacker> Reader() const {
        const std::string body = Body();
        auto reader = CreateBizUnpacker(TBizFormat::Format1);
        reader->Open(body.data(), body.size());
        return reader;
    }

private:
    std::vector<std::string> fields_;
    std::vector<std::vector<std::string>> rows_;
};
