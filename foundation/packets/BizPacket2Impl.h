#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "BizPacketImpl.h"

// Format 2: a byte-oriented packet. Head: version 0x21, number of datasets, offset
// of the first dataset (3). A dataset: its name and NUL, a 16-byte header (field
// count, row count, byte length of the rest, return code; big-endian 32-bit), field
// descriptors (name, NUL, type, width, scale) and the values row by row.

using TBiz2FieldImpl = TBizFieldImpl;

class TBiz2DatasetImpl : public TBizDatasetImpl {
public:
    std::int32_t GetByteLength() const { return byteLength_; }
    void SetByteLength(std::int32_t length) { byteLength_ = length; }

protected:
    void LoadRow(int row) override;

private:
    std::int32_t byteLength_ = 0;
};

class TBiz2Packer : public TBizPacker {
public:
    const char* GetBuffer() const override { return buffer_.data(); }
    std::size_t GetLength() const override { return length_; }
    TBizField* GetField(std::string_view name) override;
    TBizField* GetField(int index) override;
    void BeginPack() override;
    void NewDataset(std::string_view name, std::int32_t returnCode) override;
    void SetReturnCode(std::int32_t code) override { returnCode_ = code; }
    void AddField(std::string_view name, char type, std::int32_t width,
                  std::uint8_t scale) override;
    void AddIntField(std::string_view name) override { AddField(name, 'I', 20, 0); }
    void AddFloatField(std::string_view name, std::uint8_t scale) override {
        AddField(name, 'F', 24, scale);
    }
    void AddStrField(std::string_view name, std::int32_t width) override {
        AddField(name, 'S', width, 0);
    }
    void AddRawField(std::string_view name, std::int32_t width) override {
        AddField(name, 'R', width, 0);
    }
    void EndPack() override;
    void AppendRow() override;
    void Wipe() override {
        buffer_.wipe();
        length_ = 0;
    }

    static constexpr int MaxDatasets = 32;
    static constexpr std::size_t MaxDatasetName = 32;
    static constexpr std::size_t MaxFieldName = 64;

private:
    void RequireBegun() const {
        if (!begun_)
            throw EBizPacketError("BeginPack was not called.");
    }
    char* Room(std::size_t bytes);
    void CloseDataset();

    BizBuffer buffer_;
    std::size_t length_ = 0;
    std::vector<std::unique_ptr<TBiz2FieldImpl>> fields_;
    // NameKey of each declared field, so a look-up compares few names.
    std::vector<std::uint32_t> nameKeys_;
    int datasetCount_ = 0;
    std::size_t headerOffset_ = 0;
    // The open dataset's header, written big-endian when the dataset is closed.
    std::int32_t fieldCount_ = 0;
    std::int32_t rowCount_ = 0;
    std::int64_t byteLength_ = 0;
    std::int32_t returnCode_ = 0;
    bool begun_ = false;
};

class TBiz2Unpacker : public TBizUnpackerBase {
public:
    int GetVersion() const override { return 33; }
    // Never raises: a packet that breaks the layout opens with no datasets.
    void Open(const void* buffer, std::size_t length) override;

protected:
    std::unique_ptr<TBizDatasetImpl> MakeDataset() const override {
        return std::make_unique<TBiz2DatasetImpl>();
    }

private:
    bool ReadDatasets();
};
