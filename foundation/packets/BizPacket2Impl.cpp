/*
 * Writes and reads the byte-oriented packet format. The packer appends to one growing buffer:
 * BeginPack lays down the head and an unnamed first dataset, AddField adds descriptors, AppendRow
 * turns the current field values into a row, and NewDataset or EndPack closes the open dataset by
 * filling in its header. The unpacker copies the packet, checks its whole layout and records each
 * value as a view into that copy. LoadRow later converts one row of views into field values. A
 * field's type letter decides how its value is laid out on both sides.
 */
#include "BizPacket2Impl.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "BizPackText.h"
#include "GbkText.h"

namespace {

constexpr std::uint8_t Version = 0x21;
constexpr std::size_t HeadSize = 3;
constexpr std::size_t HeaderSize = 16;
constexpr std::size_t DescriptorTail = 6; // type, width, scale after the name's NUL

// Shifts are done on the unsigned bits, so negative values are written in two's complement: 20
// becomes 00 00 00 14 and -1 becomes FF FF FF FF.
void putBigEndian(char* out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    out[0] = static_cast<char>(bits >> 24);
    out[1] = static_cast<char>(bits >> 16);
    out[2] = static_cast<char>(bits >> 8);
    out[3] = static_cast<char>(bits);
}

std::int32_t getBigEndian(const char* in) {
    // Read as unsigned bytes, because a plain char of 0x80 or more could be negative and spread
    // its sign over the higher bytes.
    const auto* b = reinterpret_cast<const unsigned char*>(in);
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
        static_cast<std::uint32_t>(b[2]) << 8 | static_cast<std::uint32_t>(b[3]));
}

} // namespace

// ---- TBiz2DatasetImpl

void TBiz2DatasetImpl::LoadRow(int row) {
    // The views lie row after row in one flat table, in the order ReadDatasets filled it: with 3
    // fields, row 2 starts at cell 6.
    const std::string_view* cells =
        values_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(fieldCount_);
    for (int f = 0; f < fieldCount_; ++f) {
        TBiz2FieldImpl& field = *fields_[static_cast<std::size_t>(f)];
        const std::string_view cell = cells[f];
        switch (field.GetFieldType()) {
        case 'I': {
            std::int64_t number = 0;
            if (!BizPackText::ParseInteger(cell, number))
                number = 0;
            field.Value().setInteger(number);
            break;
        }
        case 'F': {
            double number = 0;
            if (!BizPackText::ParseFloat(cell, number))
                number = 0;
            field.Value().setFloat(number);
            break;
        }
        case 'R':
            // The packer writes a raw field without bytes as length 0, so the packet cannot tell
            // null from empty and both read back as null.
            if (cell.empty())
                field.Value().setNull();
            else
                field.Value() = BizValue(BizBytes(cell.begin(), cell.end()));
            break;
        default: // 'S', 'A', 'P', 'C' (one byte) and letters this reader does not know
            LoadText(field.Value(), cell);
            break;
        }
    }
}

// ---- TBiz2Packer

char* TBiz2Packer::Room(std::size_t bytes) {
    // Growing may move the buffer, so a pointer from an earlier call is no longer valid after this
    // one. The caller advances length_ itself once it has written.
    buffer_.reserve(length_ + bytes);
    return buffer_.data() + length_;
}

TBizField* TBiz2Packer::GetField(std::string_view name) {
    // Different names can share a key, as "abcd" and "axcd" do, so the full name is still
    // compared. Slots past fieldCount_ may hold fields of an earlier dataset and are not searched;
    // of two equal names, the first declared is found.
    const std::uint32_t key = BizPackText::NameKey(name);
    for (std::int32_t i = 0; i < fieldCount_; ++i) {
        if (nameKeys_[static_cast<std::size_t>(i)] != key)
            continue;
        TBiz2FieldImpl* field = fields_[static_cast<std::size_t>(i)].get();
        if (field->GetName() == name)
            return field;
    }
    return nullptr;
}

TBizField* TBiz2Packer::GetField(int index) {
    if (index < 0 || index >= fieldCount_)
        return nullptr;
    return fields_[static_cast<std::size_t>(index)].get();
}

// Starts a packet over in the same buffer and field slots. At least 512 bytes are reserved first,
// so the head and first header can be written without going through Room.
void TBiz2Packer::BeginPack() {
    if (buffer_.capacity() < 512)
        buffer_.reserve(512);
    char* head = buffer_.data();
    head[0] = static_cast<char>(Version);
    head[1] = 0;
    head[2] = static_cast<char>(HeadSize);
    // This NUL is the empty name of the first dataset, whose header therefore starts at offset 4
    // and whose body starts at 20.
    head[3] = 0;
    std::memset(head + 4, 0, HeaderSize);
    headerOffset_ = 4;
    length_ = 4 + HeaderSize;
    datasetCount_ = 1;
    fieldCount_ = 0;
    rowCount_ = 0;
    byteLength_ = 0;
    returnCode_ = 0;
    begun_ = true;
}

void TBiz2Packer::NewDataset(std::string_view name, std::int32_t returnCode) {
    RequireBegun();
    // The head counts datasets in one byte and readers expect no more than 32.
    if (datasetCount_ >= MaxDatasets)
        throw EBizPacketError("More than 32 datasets in one packet.");
    std::string scratch;
    const std::string_view gbk = BizPackText::GbkName(name, '\0', scratch);
    // The limit and the name are checked before this call, so a refused dataset leaves the open
    // one as it was. From here the old header is final.
    CloseDataset();
    const std::size_t written = std::min(gbk.size(), MaxDatasetName);
    char* out = Room(written + 1 + HeaderSize);
    if (written > 0)
        std::memcpy(out, gbk.data(), written);
    out[written] = '\0';
    std::memset(out + written + 1, 0, HeaderSize);
    // Kept as an offset, not a pointer, since later writes may move the buffer. It must be worked
    // out before length_ advances.
    headerOffset_ = length_ + written + 1;
    length_ += written + 1 + HeaderSize;
    ++datasetCount_;
    fieldCount_ = 0;
    rowCount_ = 0;
    byteLength_ = 0;
    returnCode_ = returnCode;
}

void TBiz2Packer::AddField(std::string_view name, char type, std::int32_t width,
                           std::uint8_t scale) {
    // The reader also accepts other letters, such as 'C', but only these four can be declared for
    // writing.
    if (type != 'F' && type != 'I' && type != 'R' && type != 'S')
        throw EBizPacketError(std::string("Not support field type \"") + type + "\".");
    RequireBegun();
    // Descriptors precede the rows; one declared after a row would land among them.
    if (rowCount_ > 0)
        throw EBizPacketError("Field \"" + std::string(name) + "\" declared after a row.");
    // A reader takes raw lengths up to the width: below 0 not even the empty value fits.
    if (type == 'R' && width < 0)
        throw EBizPacketError("Raw field \"" + std::string(name) + "\" has a negative width.");
    if (fieldCount_ == std::numeric_limits<std::int32_t>::max())
        throw EBizPacketError("Too many fields in one dataset.");
    std::string scratch;
    const std::string_view gbk = BizPackText::GbkName(name, '\0', scratch);
    const std::size_t written = std::min(gbk.size(), MaxFieldName);
    // The descriptor takes the name plus 7 bytes. For "AMT" that is 10: the name at 0, NUL at 3,
    // type at 4, width at 5 to 8 and scale at 9.
    char* out = Room(written + 1 + DescriptorTail);
    if (written > 0)
        std::memcpy(out, gbk.data(), written);
    out[written] = '\0';
    out[written + 1] = type;
    putBigEndian(out + written + 2, width);
    out[written + 6] = static_cast<char>(scale);
    length_ += written + 1 + DescriptorTail;
    // The header's byte length covers descriptors and rows, but neither the dataset name nor the
    // header itself.
    byteLength_ += static_cast<std::int64_t>(written + 1 + DescriptorTail);
    // Slots and keys grow together so that one index serves both. Fields are held by pointer and
    // stay in place when the vector grows, but a later dataset initialises the same slots again.
    if (static_cast<std::size_t>(fieldCount_) == fields_.size())
        for (int i = 0; i < 32; ++i) {
            fields_.push_back(std::make_unique<TBiz2FieldImpl>());
            nameKeys_.push_back(0);
        }
    TBiz2FieldImpl& field = *fields_[static_cast<std::size_t>(fieldCount_)];
    // The field keeps the full name for GetField, even where the packet carries only its first 64
    // GBK bytes.
    field.Init(name, fieldCount_, type, width, scale);
    nameKeys_[static_cast<std::size_t>(fieldCount_)] = BizPackText::NameKey(name);
    field.SetPackRule(TBizPackRule::Format2);
    ++fieldCount_;
}

// Writes the current field values as one row. CloseDataset calls this too, so it belongs between
// rows and not after the last: two rows need one explicit call, and a second would add a row of
// empty values.
void TBiz2Packer::AppendRow() {
    RequireBegun();
    if (fieldCount_ == 0)
        return;
    if (rowCount_ == std::numeric_limits<std::int32_t>::max())
        throw EBizPacketError("Too many rows in one dataset.");
    const std::size_t rowStart = length_;
    char number[BizPackText::FloatTextRoom];
    std::string scratch;
    const auto writeText = [this](std::string_view text) {
        char* out = Room(text.size() + 1);
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out[text.size()] = '\0';
        length_ += text.size() + 1;
    };
    for (std::int32_t i = 0; i < fieldCount_; ++i) {
        TBiz2FieldImpl& field = *fields_[static_cast<std::size_t>(i)];
        BizValue& value = field.Value();
        switch (field.GetFieldType()) {
        case 'I':
            writeText(std::string_view(number, BizPackText::FormatInteger(value, number)));
            break;
        case 'F':
            writeText(std::string_view(number,
                                       BizPackText::FormatFloat(value, field.GetScale(), number)));
            break;
        case 'R': {
            const BizBytes* raw = value.bytes();
            const std::size_t n = raw ? raw->size() : 0;
            // A raw value has a length in front because it may contain NUL: 4 length bytes, the
            // data and a closing NUL, so 3 bytes of data take 8.
            char* out = Room(n + 5);
            putBigEndian(out, static_cast<std::int32_t>(n));
            if (n > 0)
                std::memcpy(out + 4, raw->data(), n);
            out[4 + n] = '\0';
            length_ += n + 5;
            break;
        }
        default:
            writeText(BizPackText::GbkOf(value, scratch));
            break;
        }
        // Emptied after writing, so that a field left unset for the next row does not repeat this
        // row's value.
        value.wipe();
        value.clear();
    }
    const auto rowBytes = static_cast<std::int64_t>(length_ - rowStart);
    // The header's byte length is 32-bit: a dataset that outgrows it is not written.
    if (byteLength_ + rowBytes > std::numeric_limits<std::int32_t>::max()) {
        // Moving length_ back drops the partial row from the packet. The row and byte counts have
        // not been raised yet, so they still match the rows before it.
        length_ = rowStart;
        throw EBizPacketError("Dataset longer than its header can count.");
    }
    byteLength_ += rowBytes;
    ++rowCount_;
}

void TBiz2Packer::CloseDataset() {
    // Must come first: it writes the pending row, which changes the counts and may move the
    // buffer, so the header pointer is taken only afterwards. Without fields it adds nothing.
    AppendRow();
    char* header = buffer_.data() + headerOffset_;
    putBigEndian(header, fieldCount_);
    putBigEndian(header + 4, rowCount_);
    putBigEndian(header + 8, static_cast<std::int32_t>(byteLength_));
    putBigEndian(header + 12, returnCode_);
}

void TBiz2Packer::EndPack() {
    RequireBegun();
    CloseDataset();
    // The count fits its single byte because NewDataset stops at 32.
    buffer_.data()[1] = static_cast<char>(datasetCount_);
}

// ---- TBiz2Unpacker

void TBiz2Unpacker::Open(const void* buffer, std::size_t length) {
    // Clears the previous packet first, so that every early return below leaves no datasets.
    Reset();
    if (!buffer || length <= 2)
        return;
    CopyIn(buffer, length);
    const auto* head = reinterpret_cast<const unsigned char*>(buffer_.data());
    if (head[0] < 0x21 || head[0] > 0x2F)
        return;
    // The count in the head serves only to prepare slots. ReadDatasets runs to the end of the
    // packet and counts for itself.
    if (head[1] > 0)
        DatasetSlot(head[1] - 1);
    if (!ReadDatasets()) {
        // One broken dataset discards the whole packet, including datasets that were read before
        // it.
        Reset();
        return;
    }
    if (datasetCount_ > 0) {
        current_ = datasets_[0].get();
        current_->First();
    }
}

bool TBiz2Unpacker::ReadDatasets() {
    char* const begin = buffer_.data();
    char* const end = begin + length_;
    // One scan of the whole packet can spare a check per text. Binary header bytes count too: a
    // byte length of 200 puts 0xC8 in the header, and then each name is checked on its own.
    const bool asciiOnly = BizPackText::IsAscii(std::string_view(begin, length_));
    const auto left = [](const char* from, const char* to) {
        return static_cast<std::size_t>(to - from);
    };
    const auto toUtf8 = [asciiOnly](std::string_view gbk) {
        return asciiOnly || BizPackText::IsAscii(gbk) ? std::string(gbk) : GbkText::toUtf8(gbk);
    };
    const auto first = static_cast<unsigned char>(begin[2]);
    // A head with nothing after it is a valid packet without datasets, not a layout error.
    if (first >= length_)
        return true;
    char* pos = begin + first;
    while (pos < end) {
        char* nameEnd = BizPackText::FindByte(pos, end, '\0');
        if (!nameEnd)
            return false;
        char* header = nameEnd + 1;
        if (left(header, end) < HeaderSize)
            return false;
        const std::int32_t fields = getBigEndian(header);
        const std::int32_t rows = getBigEndian(header + 4);
        const std::int32_t byteLength = getBigEndian(header + 8);
        const std::int32_t returnCode = getBigEndian(header + 12);
        char* body = header + HeaderSize;
        // Negative counts are refused before the casts below, which would turn -1 into a huge
        // size.
        if (fields < 0 || rows < 0 || byteLength < 0 ||
            static_cast<std::size_t>(byteLength) > left(body, end))
            return false;
        char* const dsEnd = body + byteLength;
        // Each descriptor takes at least 7 bytes and each value at least 1: checked
        // before any table is sized from the counts.
        const auto f = static_cast<std::size_t>(fields);
        const auto r = static_cast<std::size_t>(rows);
        const auto l = static_cast<std::size_t>(byteLength);
        // With 100 bytes and 4 fields, descriptors need 28 and leave 72, so at most 18 rows fit.
        // Dividing avoids an overflowing product, and testing f first keeps the subtraction from
        // wrapping below zero.
        if (f > l / 7 || (f > 0 && r > (l - 7 * f) / f))
            return false;
        TBiz2DatasetImpl& ds = static_cast<TBiz2DatasetImpl&>(DatasetSlot(datasetCount_));
        ds.Setup(toUtf8(std::string_view(pos, left(pos, nameEnd))), datasetCount_, fields, rows,
                 returnCode, asciiOnly);
        ds.SetByteLength(byteLength);
        char* p = body;
        for (std::int32_t j = 0; j < fields; ++j) {
            // The search stops at the dataset's own end, so a missing NUL cannot run on into the
            // next dataset.
            char* fieldEnd = BizPackText::FindByte(p, dsEnd, '\0');
            if (!fieldEnd || left(fieldEnd + 1, dsEnd) < DescriptorTail)
                return false;
            const char* tail = fieldEnd + 1;
            ds.FieldAt(j).Describe(toUtf8(std::string_view(p, left(p, fieldEnd))), j, tail[0],
                                   getBigEndian(tail + 1), static_cast<std::uint8_t>(tail[5]));
            p = fieldEnd + 1 + DescriptorTail;
        }
        ds.BuildNameIndex();
        // Filled row by row with views into the packet copy; no value is converted here, and the
        // views last only as long as that buffer stays unchanged.
        std::string_view* values = ds.Values();
        // Rows without fields take no bytes: nothing to walk.
        for (std::size_t row = 0; fields > 0 && row < r; ++row) {
            for (std::int32_t j = 0; j < fields; ++j, ++values) {
                const TBiz2FieldImpl& field = ds.FieldAt(j);
                switch (field.GetFieldType()) {
                case 'R': {
                    if (left(p, dsEnd) < 4)
                        return false;
                    const std::int32_t n = getBigEndian(p);
                    // The length comes from the packet, so it is checked against the declared
                    // width and the bytes left, including the 4 length bytes and the closing NUL.
                    if (n < 0 || n > field.GetWidth() ||
                        static_cast<std::size_t>(n) + 5 > left(p, dsEnd))
                        return false;
                    *values = std::string_view(p + 4, static_cast<std::size_t>(n));
                    p += static_cast<std::size_t>(n) + 5;
                    break;
                }
                case 'C':
                    // The single byte is taken without searching for a terminator, so it may
                    // itself be NUL; the second byte is skipped.
                    if (left(p, dsEnd) < 2)
                        return false;
                    *values = std::string_view(p, 1);
                    p += 2;
                    break;
                default: {
                    char* valueEnd = BizPackText::FindByte(p, dsEnd, '\0');
                    if (!valueEnd)
                        return false;
                    *values = std::string_view(p, left(p, valueEnd));
                    p = valueEnd + 1;
                    break;
                }
                }
            }
        }
        // The values must end exactly where the header said: left-over bytes mean that the counts
        // and the byte length disagree.
        if (p != dsEnd)
            return false;
        pos = dsEnd;
        // Counted only once the dataset has been read completely; until then datasetCount_ is the
        // index of the one being read.
        ++datasetCount_;
    }
    return true;
}
