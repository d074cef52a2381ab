#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BizBuffer.h"
#include "BizPacket.h"

// Format 1: a text format of tokens each ended by the byte 0x01. A dataset is
// "FFFF" 0x01 "RRRRRRRR" 0x01, the field names, then the values row by row; it
// carries no dataset names, types, widths or return codes.

// Which bytes a packer's text value may not hold, so that it cannot shift the
// fields after it.
enum class TBizPackRule : std::uint8_t { None, Format1, Format2 };

class TBizFieldImpl final : public TBizField {
public:
    void Init(std::string_view name, int index, char type, std::int32_t width, std::uint8_t scale);
    // Init without resetting the value: a reader loads the first row right after, and
    // keeping the value's storage spares an allocation per field.
    void Describe(std::string_view name, int index, char type, std::int32_t width,
                  std::uint8_t scale);

    const std::string& GetName() const override { return name_; }
    int GetIndex() const override { return index_; }
    char GetFieldType() const override { return type_; }
    std::int32_t GetWidth() const override { return width_; }
    std::uint8_t GetScale() const override { return scale_; }
    const BizValue& GetValue() const override { return value_; }
    void SetValue(BizValue value) override;

    void SetPackRule(TBizPackRule rule) { rule_ = rule; }
    // The readers' row loading and the packers' reset, without the packing checks.
    BizValue& Value() { return value_; }

private:
    std::string name_;
    int index_ = 0;
    char type_ = 'S';
    std::int32_t width_ = 0;
    std::uint8_t scale_ = 0;
    BizValue value_;
    TBizPackRule rule_ = TBizPackRule::None;
};

// One table of a received packet. The values stay in the reader's copy of the
// packet; a row is converted only when the cursor lands on it.
class TBizDatasetImpl : public TBizDataset {
public:
    TBizDatasetImpl();

    const std::string& GetName() const override { return name_; }
    int GetId() const override { return id_; }
    std::int32_t GetFieldCount() const override { return fieldCount_; }
    std::int32_t GetRecordCount() const override { return recordCount_; }
    std::int32_t GetReturnCode() const override { return returnCode_; }
    TBizField* GetField(std::string_view name) override;
    TBizField* GetField(int index) override;
    bool Bof() const override { return bof_; }
    bool Eof() const override { return eof_; }
    int GetRecNo() const override { return recNo_; }
    bool FieldExists(std::string_view name) const override;
    void MoveBy(int delta) override;
    void MoveTo(int row) override;
    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;

    // Set-up by the readers: the counts have been checked against the packet, so the
    // tables below are bounded by its size.
    void Setup(std::string_view name, int id, std::int32_t fieldCount, std::int32_t recordCount,
               std::int32_t returnCode, bool asciiOnly);
    TBizFieldImpl& FieldAt(int index) { return *fields_[static_cast<std::size_t>(index)]; }
    // Called once all fields are described.
    void BuildNameIndex();
    std::string_view* Values() { return values_.data(); }

protected:
    virtual void LoadRow(int row);
    // Text of the packet as UTF-8 into the value, without converting pure ASCII.
    void LoadText(BizValue& value, std::string_view gbk) const;

    std::string name_;
    int id_ = 0;
    std::int32_t fieldCount_ = 0;
    std::int32_t recordCount_ = 0;
    std::int32_t returnCode_ = 0;
    TBizFieldImpl nullField_;
    std::vector<std::unique_ptr<TBizFieldImpl>> fields_;
    // NameKey per field: few fields are looked up by a scan of these.
    std::vector<std::uint32_t> nameKeys_;
    // Many fields: sorted by name, then by index, so the first declared of equal
    // names is found; made at the first look-up.
    mutable std::vector<std::pair<std::string_view, int>> nameIndex_;
    mutable bool nameIndexBuilt_ = false;
    bool bof_ = true;
    bool eof_ = true;
    int recNo_ = 0;
    std::vector<std::string_view> values_;
    bool asciiOnly_ = false;

private:
    static constexpr std::int32_t ScannedFields = 32;
    // Index of the first field named `name`, -1 when there is none.
    int FindField(std::string_view name) const;
    void Land(int row);
};

class TBiz1Packer : public TBizPacker {
public:
    const char* GetBuffer() const override { return buffer_.data(); }
    std::size_t GetLength() const override { return length_; }
    TBizField* GetField(std::string_view name) override;
    TBizField* GetField(int index) override;
    void BeginPack() override;
    void NewDataset(std::string_view name, std::int32_t returnCode) override;
    void SetReturnCode(std::int32_t code) override;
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

    // The header's fixed digits.
    static constexpr std::int32_t MaxFields = 9999;
    static constexpr std::int32_t MaxRows = 99999999;

private:
    void RequireBegun() const {
        if (!begun_)
            throw EBizPacketError("BeginPack was not called.");
    }
    void Write(std::string_view bytes);
    void CloseDataset();

    BizBuffer buffer_;
    std::size_t length_ = 0;
    std::vector<std::unique_ptr<TBizFieldImpl>> fields_;
    // NameKey of each declared field, so a look-up compares few names.
    std::vector<std::uint32_t> nameKeys_;
    std::int32_t fieldCount_ = 0;
    std::int32_t rowCount_ = 0;
    std::size_t headerOffset_ = 0;
    bool begun_ = false;
};

// What both readers share: the dataset table, the current dataset and the
// forwarding to it.
class TBizUnpackerBase : public TBizUnpacker {
public:
    int GetDatasetCount() const override { return datasetCount_; }
    TBizDataset* GetDataset(std::string_view name) override;
    TBizDataset* GetDataset(int index) override;
    std::string GetDatasetName() const override;
    std::int32_t GetFieldCount() const override;
    std::int32_t GetRecordCount() const override;
    std::int32_t GetReturnCode() const override;
    TBizField* GetField(std::string_view name) override;
    TBizField* GetField(int index) override;
    bool Bof() const override;
    bool Eof() const override;
    int GetRecNo() const override;
    bool FieldExists(std::string_view name) const override;
    void SetCurrentDataset(std::string_view name) override;
    void SetCurrentDataset(int index) override;
    void MoveBy(int delta) override;
    void MoveTo(int row) override;
    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;

protected:
    virtual std::unique_ptr<TBizDatasetImpl> MakeDataset() const = 0;
    // Dataset object number `index`, made when the table does not reach it yet.
    TBizDatasetImpl& DatasetSlot(int index);
    void Reset();
    void CopyIn(const void* buffer, std::size_t length);

    BizBuffer buffer_;
    std::size_t length_ = 0;
    std::vector<std::unique_ptr<TBizDatasetImpl>> datasets_;
    int datasetCount_ = 0;
    TBizDatasetImpl* current_ = nullptr;
};

class TBiz1Unpacker : public TBizUnpackerBase {
public:
    int GetVersion() const override { return 16; }
    void Open(const void* buffer, std::size_t length) override;

protected:
    std::unique_ptr<TBizDatasetImpl> MakeDataset() const override {
        return std::make_unique<TBizDatasetImpl>();
    }
};
