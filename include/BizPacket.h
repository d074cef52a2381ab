#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "BizValue.h"

// Business packets: datasets of named, typed fields and rows of values. Code above
// this layer works with these four abstract classes only; format 1 is
// BizPacketImpl.h (TBiz1Packer, TBiz1Unpacker), format 2 BizPacket2Impl.h
// (TBiz2Packer, TBiz2Unpacker). The virtual slots keep the order that both formats
// share. Names and text values are UTF-8 here and GBK in the packet.

// Raised by the packers for a refused declaration or value and by the format 1
// reader for a packet it cannot read ("Open fail").
class EBizPacketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One column of a dataset together with its current value.
class TBizField {
public:
    virtual ~TBizField() = default;

    virtual const std::string& GetName() const = 0;
    virtual int GetIndex() const = 0;
    // 'I' whole number, 'F' float with a scale, 'S' text, 'R' raw bytes (format 2);
    // format 2 readers also give 'C', 'A' and 'P'.
    virtual char GetFieldType() const = 0;
    virtual std::int32_t GetWidth() const = 0;
    virtual std::uint8_t GetScale() const = 0;
    // Valid until the cursor moves or the value is set again.
    virtual const BizValue& GetValue() const = 0;
    // A packer's field refuses with EBizPacketError a value that would break the
    // packet: a text holding a separator byte, raw bytes longer than the width.
    virtual void SetValue(BizValue value) = 0;

    std::string AsString() const { return GetValue().toString(); }
    std::int64_t AsInteger() const { return GetValue().toInteger().value_or(0); }
    double AsFloat() const { return GetValue().toFloat().value_or(0.0); }
};

// One table of a received packet with a row cursor.
class TBizDataset {
public:
    virtual ~TBizDataset() = default;

    virtual const std::string& GetName() const = 0;
    virtual int GetId() const = 0;
    virtual std::int32_t GetFieldCount() const = 0;
    virtual std::int32_t GetRecordCount() const = 0;
    virtual std::int32_t GetReturnCode() const = 0;
    // Never null: an absent name or an index out of range gives the dataset's null
    // field (empty name, index -1, type 'S', value the empty text).
    virtual TBizField* GetField(std::string_view name) = 0;
    virtual TBizField* GetField(int index) = 0;
    virtual bool Bof() const = 0;
    virtual bool Eof() const = 0;
    virtual int GetRecNo() const = 0;
    virtual bool FieldExists(std::string_view name) const = 0;
    virtual void MoveBy(int delta) = 0;
    virtual void MoveTo(int row) = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
};

// Builds one packet: BeginPack, declare fields, set values (AppendRow between
// rows, NewDataset between datasets), EndPack, then GetBuffer/GetLength.
class TBizPacker {
public:
    virtual ~TBizPacker() = default;

    // The bytes belong to the packer and stay valid until it is used again.
    virtual const char* GetBuffer() const = 0;
    virtual std::size_t GetLength() const = 0;
    // A declared field of the current dataset; nullptr when absent.
    virtual TBizField* GetField(std::string_view name) = 0;
    virtual TBizField* GetField(int index) = 0;
    virtual void BeginPack() = 0;
    virtual void NewDataset(std::string_view name, std::int32_t returnCode) = 0;
    virtual void SetReturnCode(std::int32_t code) = 0;
    virtual void AddField(std::string_view name, char type, std::int32_t width,
                          std::uint8_t scale) = 0;
    virtual void AddIntField(std::string_view name) = 0;
    virtual void AddFloatField(std::string_view name, std::uint8_t scale) = 0;
    virtual void AddStrField(std::string_view name, std::int32_t width) = 0;
    virtual void AddRawField(std::string_view name, std::int32_t width) = 0;
    virtual void EndPack() = 0;
    virtual void AppendRow() = 0;
    // Overwrites the packet's bytes once they have been copied out (sent): a request's
    // passwords do not stay in a packer kept for the next one.
    virtual void Wipe() = 0;

    // Sets a declared field of the current dataset; an undeclared name is a fault
    // of the caller and raises EBizPacketError.
    void SetValue(std::string_view name, BizValue value) {
        TBizField* field = GetField(name);
        if (!field)
            throw EBizPacketError("No field \"" + std::string(name) + "\" declared.");
        field->SetValue(std::move(value));
    }
};

// Reads one received packet and keeps a current dataset.
class TBizUnpacker {
public:
    virtual ~TBizUnpacker() = default;

    // 16 for format 1, 33 for format 2.
    virtual int GetVersion() const = 0;
    virtual int GetDatasetCount() const = 0;
    // nullptr when absent.
    virtual TBizDataset* GetDataset(std::string_view name) = 0;
    virtual TBizDataset* GetDataset(int index) = 0;
    // These forward to the current dataset. Without one: "", 0, 0, -1, nullptr,
    // true, true, 0, false.
    virtual std::string GetDatasetName() const = 0;
    virtual std::int32_t GetFieldCount() const = 0;
    virtual std::int32_t GetRecordCount() const = 0;
    virtual std::int32_t GetReturnCode() const = 0;
    virtual TBizField* GetField(std::string_view name) = 0;
    virtual TBizField* GetField(int index) = 0;
    virtual bool Bof() const = 0;
    virtual bool Eof() const = 0;
    virtual int GetRecNo() const = 0;
    virtual bool FieldExists(std::string_view name) const = 0;
    // Copies the bytes: the caller may free its buffer at once. The first dataset
    // becomes current, on its first row. Format 1 raises EBizPacketError("Open fail")
    // for a packet it cannot read; format 2 opens such a packet with no datasets.
    virtual void Open(const void* buffer, std::size_t length) = 0;
    virtual void SetCurrentDataset(std::string_view name) = 0;
    virtual void SetCurrentDataset(int index) = 0;
    virtual void MoveBy(int delta) = 0;
    virtual void MoveTo(int row) = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
};

enum class TBizFormat { Format1, Format2 };

// A first byte from 0x21 to 0x2F marks format 2; anything else (a format 1 packet
// begins with a digit) and an empty packet are read as format 1.
TBizFormat DetectBizFormat(const void* buffer, std::size_t length);

// The reader for a received packet, chosen by its first byte, not yet opened.
std::unique_ptr<TBizUnpacker> CreateBizUnpacker(const void* buffer, std::size_t length);
std::unique_ptr<TBizUnpacker> CreateBizUnpacker(TBizFormat format);
std::unique_ptr<TBizPacker> CreateBizPacker(TBizFormat format);
