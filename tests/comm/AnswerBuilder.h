#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "BizPacket.h"

// Builds a format-1 answer body from a field list and rows of texts, and opens a
// reader on it, as the answer worker does.
class AnswerBuilder {
public:
    AnswerBuilder(std::initializer_list<std::string> fields) : fields_(fields) {}

    AnswerBuilder& Row(std::vector<std::string> values) {
        rows_.push_back(std::move(values));
        return *this;
    }

    std::string Body() const {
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
        if (rows_.empty()) {
            // A packet of the fields and no row: the header alone says so.
            packer->EndPack();
            std::string bytes(packer->GetBuffer(), packer->GetLength());
            bytes.replace(5, 8, "00000000");
            return bytes.substr(0, HeaderAndNames());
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
    std::size_t HeaderAndNames() const {
        std::size_t length = 14;
        for (const std::string& field : fields_) {
            length += field.size() + 1;
        }
        return length;
    }

    std::vector<std::string> fields_;
    std::vector<std::vector<std::string>> rows_;
};
