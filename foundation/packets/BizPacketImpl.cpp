/*
 * Builds and reads packets made of text tokens that each end in the byte 0x01. The packer writes
 * field names straight to its buffer, holds the pending row in field objects and turns it into
 * bytes when the row is appended; the counts go into space reserved ahead of the names once the
 * dataset closes. The reader copies the packet, cuts it into views over that copy and converts a
 * row only when the cursor lands on it. Field and dataset objects are reused, so pointers to them
 * show other contents after the next BeginPack or Open.
 */
#include "BizPacketImpl.h"

#include <algorithm>
#include <cstring>

#include "BizPackText.h"
#include "GbkText.h"

namespace {

constexpr char Separator = '\x01';
// Four field-count digits, a separator, eight row-count digits, a separator: 4 + 1 + 8 + 1.
constexpr std::size_t BizPacketHeaderSize = 14;

// True when a text or raw value holds NUL or `separator`.
bool holdsSeparator(const BizValue& value, char separator) {
    // Stays empty for a number or a null, which have no bytes to search.
    std::string_view bytes;
    if (const std::string* text = value.text())
        bytes = *text;
    else if (const BizBytes* raw = value.bytes())
        bytes = std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size());
    return BizPackText::HoldsSeparator(bytes, separator);
}

// Fills from the right and pads with zeros: 37 in width 4 gives 0037. Digits beyond the width
// would be dropped, so callers must keep the number non-negative and within it; MaxFields and
// MaxRows see to that.
void writeDigits(char* out, std::int32_t number, int width) {
    for (int i = width - 1; i >= 0; --i, number /= 10)
        out[i] = static_cast<char>('0' + number % 10);
}

} // namespace

// ---- TBizFieldImpl

void TBizFieldImpl::Init(std::string_view name, int index, char type, std::int32_t width,
                         std::uint8_t scale) {
    Describe(name, index, type, width, scale);
    value_.clear();
}

void TBizFieldImpl::Describe(std::string_view name, int index, char type, std::int32_t width,
                             std::uint8_t scale) {
    name_.assign(name.data(), name.size());
    index_ = index;
    type_ = type;
    width_ = width;
    scale_ = scale;
}

// The checks run before the assignment, so a refused value leaves the earlier one in place.
void TBizFieldImpl::SetValue(BizValue value) {
    switch (rule_) {
    case TBizPackRule::None:
        break;
    case TBizPackRule::Format1:
        // Integer and float fields are exempt because AppendRow formats them as numbers instead of
        // copying their text.
        if (type_ != 'I' && type_ != 'F' && holdsSeparator(value, Separator))
            throw EBizPacketError("Value of field \"" + name_ + "\" holds a separator byte.");
        break;
    case TBizPackRule::Format2:
        // Raw bytes may include NUL, so only their length is checked. A negative width counts as
        // 0, since cast directly to size_t it would become a huge limit.
        if (type_ == 'R') {
            if (const BizBytes* raw = value.bytes();
                raw && raw->size() > static_cast<std::size_t>(std::max(width_, 0)))
                throw EBizPacketError("Raw value of field \"" + name_ + "\" exceeds its width.");
        } else if (type_ != 'I' && type_ != 'F' && holdsSeparator(value, '\0')) {
            throw EBizPacketError("Value of field \"" + name_ + "\" holds a NUL byte.");
        }
        break;
    }
    value_ = std::move(value);
}

// ---- TBizDatasetImpl

TBizDatasetImpl::TBizDatasetImpl() {
    // Handed out for an unknown name or index, so a reader's caller gets an empty text and not a
    // null pointer; index -1 tells it from a real field.
    nullField_.Init("", -1, 'S', 1, 0);
    nullField_.Value().setText("");
}

// Prepares a new or reused object. Afterwards the reader must describe each field, call
// BuildNameIndex and fill Values before the cursor moves.
void TBizDatasetImpl::Setup(std::string_view name, int id, std::int32_t fieldCount,
                            std::int32_t recordCount, std::int32_t returnCode, bool asciiOnly) {
    name_.assign(name.data(), name.size());
    id_ = id;
    fieldCount_ = fieldCount;
    // Rows without fields take no bytes, so any count could be claimed: such a set reads
    // as empty rather than as millions of blank rows for a reader to walk.
    recordCount_ = fieldCount > 0 ? recordCount : 0;
    returnCode_ = returnCode;
    asciiOnly_ = asciiOnly;
    nameKeys_.clear();
    nameIndex_.clear();
    nameIndexBuilt_ = false;
    // A caller may have stored something in the shared null field through the pointer it was
    // given.
    nullField_.Value().setText("");
    bof_ = eof_ = true;
    recNo_ = 0;
    const auto fields = static_cast<std::size_t>(fieldCount);
    // Only grows: fields left from a wider table stay behind, so look-ups are bounded by
    // fieldCount_ and not by the vector's size.
    while (fields_.size() < fields)
        fields_.push_back(std::make_unique<TBizFieldImpl>());
    // Entries kept from an earlier packet still view old bytes until Open overwrites them.
    values_.resize(fields * static_cast<std::size_t>(recordCount));
}

// Adds one key per field in field order, so key i belongs to field i; Setup must have emptied the
// list. The sorted table is left to FindField.
void TBizDatasetImpl::BuildNameIndex() {
    for (int i = 0; i < fieldCount_; ++i) {
        TBizFieldImpl& field = *fields_[static_cast<std::size_t>(i)];
        nameKeys_.push_back(BizPackText::NameKey(field.GetName()));
        // No row will load a value: the field reads as never set.
        if (recordCount_ == 0)
            field.Value().clear();
    }
}

int TBizDatasetImpl::FindField(std::string_view name) const {
    if (fieldCount_ <= ScannedFields) {
        // The key rejects most other names cheaply, and the full comparison settles equal keys.
        // Scanning upwards returns the first of duplicate names.
        const std::uint32_t key = BizPackText::NameKey(name);
        for (int i = 0; i < fieldCount_; ++i)
            if (nameKeys_[static_cast<std::size_t>(i)] == key &&
                fields_[static_cast<std::size_t>(i)]->GetName() == name)
                return i;
        return -1;
    }
    // The views point into the fields' own names, so the table is valid only until the fields are
    // described again; Setup discards it for that reason.
    if (!nameIndexBuilt_) {
        for (int i = 0; i < fieldCount_; ++i)
            nameIndex_.emplace_back(fields_[static_cast<std::size_t>(i)]->GetName(), i);
        std::sort(nameIndex_.begin(), nameIndex_.end());
        nameIndexBuilt_ = true;
    }
    // Index -1 sorts before every real index, so the search stops at the lowest one: with the same
    // name at 3 and 40, it finds 3.
    const auto it = std::lower_bound(nameIndex_.begin(), nameIndex_.end(),
                                     std::pair<std::string_view, int>(name, -1));
    return it != nameIndex_.end() && it->first == name ? it->second : -1;
}

TBizField* TBizDatasetImpl::GetField(std::string_view name) {
    const int index = FindField(name);
    return index < 0 ? &nullField_ : fields_[static_cast<std::size_t>(index)].get();
}

TBizField* TBizDatasetImpl::GetField(int index) {
    if (index < 0 || index >= fieldCount_)
        return &nullField_;
    return fields_[static_cast<std::size_t>(index)].get();
}

bool TBizDatasetImpl::FieldExists(std::string_view name) const {
    return FindField(name) >= 0;
}

void TBizDatasetImpl::LoadText(BizValue& value, std::string_view gbk) const {
    // ASCII bytes are the same in GBK and UTF-8. The packet-wide flag spares scanning each value
    // again.
    if (asciiOnly_ || BizPackText::IsAscii(gbk))
        value.setText(gbk);
    else
        value.setText(GbkText::toUtf8(gbk));
}

void TBizDatasetImpl::LoadRow(int row) {
    // Values lie row by row: with 5 fields, row 2 starts at entry 10.
    const std::string_view* texts =
        values_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(fieldCount_);
    for (int f = 0; f < fieldCount_; ++f)
        LoadText(fields_[static_cast<std::size_t>(f)]->Value(), texts[f]);
}

// The row must lie in 0 to recordCount_ - 1; the callers check this. Landing clears both end
// flags, so a caller that wants one set must do so afterwards.
void TBizDatasetImpl::Land(int row) {
    recNo_ = row;
    LoadRow(row);
    bof_ = eof_ = false;
}

void TBizDatasetImpl::First() {
    if (recordCount_ == 0) {
        bof_ = eof_ = true;
        return;
    }
    Land(0);
}

void TBizDatasetImpl::Last() {
    if (recordCount_ == 0) {
        bof_ = eof_ = true;
        return;
    }
    Land(recordCount_ - 1);
}

// On the last row only the flag changes; the position and the loaded values stay. With 3 rows, the
// call at row 2 sets Eof, so a loop from First until Eof visits each row once.
void TBizDatasetImpl::Next() {
    if (recNo_ + 1 < recordCount_)
        Land(recNo_ + 1);
    else
        eof_ = true;
}

void TBizDatasetImpl::Prior() {
    if (recNo_ <= 0)
        bof_ = true;
    else
        Land(recNo_ - 1);
}

// A target outside the table lands on the nearest end row and sets that end's flag: from row 3 of
// 5, a delta of 4 gives 7, so row 4 with Eof set. A delta of 0 neither reloads the row nor clears
// a flag.
void TBizDatasetImpl::MoveBy(int delta) {
    if (delta == 0)
        return;
    // 64-bit sum: a large delta must not wrap around into a valid row.
    const std::int64_t target = static_cast<std::int64_t>(recNo_) + delta;
    if (target < 0) {
        First();
        bof_ = true;
    } else if (target >= recordCount_) {
        Last();
        eof_ = true;
    } else {
        Land(static_cast<int>(target));
    }
}

void TBizDatasetImpl::MoveTo(int row) {
    // The difference may not fit 32 bits, as with row INT32_MIN from row 5. The clamped delta
    // still leads below row 0, so the outcome is the same.
    const std::int64_t delta = static_cast<std::int64_t>(row) - recNo_;
    MoveBy(static_cast<int>(std::clamp<std::int64_t>(delta, INT32_MIN, INT32_MAX)));
}

// ---- TBiz1Packer

void TBiz1Packer::Write(std::string_view bytes) {
    // The extra byte is for the separator, which is written even for an empty value; otherwise
    // later values would shift by one field.
    buffer_.reserve(length_ + bytes.size() + 1);
    if (!bytes.empty())
        std::memcpy(buffer_.data() + length_, bytes.data(), bytes.size());
    length_ += bytes.size();
    buffer_.data()[length_++] = Separator;
}

// Gives null for an undeclared name, unlike the reader's dataset. Only the current dataset's
// fields are searched, the first declared of equal names winning.
TBizField* TBiz1Packer::GetField(std::string_view name) {
    const std::uint32_t key = BizPackText::NameKey(name);
    for (std::int32_t i = 0; i < fieldCount_; ++i) {
        if (nameKeys_[static_cast<std::size_t>(i)] != key)
            continue;
        TBizFieldImpl* field = fields_[static_cast<std::size_t>(i)].get();
        if (field->GetName() == name)
            return field;
    }
    return nullptr;
}

TBizField* TBiz1Packer::GetField(int index) {
    if (index < 0 || index >= fieldCount_)
        return nullptr;
    return fields_[static_cast<std::size_t>(index)].get();
}

// Opens the first dataset as well, with its header space at offset 0, so a packet of one table
// needs no NewDataset.
void TBiz1Packer::BeginPack() {
    if (buffer_.capacity() < 2048)
        buffer_.reserve(2048);
    fieldCount_ = 0;
    rowCount_ = 0;
    headerOffset_ = 0;
    length_ = BizPacketHeaderSize;
    begun_ = true;
}

// Ends the open dataset, pending row included, before starting the next. Called straight after
// BeginPack, it leaves a dataset of zero fields and rows in front. The name and return code have
// no place in this format.
void TBiz1Packer::NewDataset(std::string_view, std::int32_t) {
    RequireBegun();
    CloseDataset();
    fieldCount_ = 0;
    rowCount_ = 0;
    headerOffset_ = length_;
    buffer_.reserve(length_ + BizPacketHeaderSize);
    length_ += BizPacketHeaderSize;
}

void TBiz1Packer::SetReturnCode(std::int32_t) {}

void TBiz1Packer::AddField(std::string_view name, char type, std::int32_t width,
                           std::uint8_t scale) {
    // Raw fields are refused too, so AddRawField ends in this exception.
    if (type != 'I' && type != 'F' && type != 'S')
        throw EBizPacketError(std::string("Not support field type \"") + type + "\".");
    RequireBegun();
    // Names follow the header; one declared after a row would land among the values.
    if (rowCount_ > 0)
        throw EBizPacketError("Field \"" + std::string(name) + "\" declared after a row.");
    if (fieldCount_ >= MaxFields)
        throw EBizPacketError("More than 9999 fields in one dataset.");
    std::string scratch;
    const std::string_view gbk = BizPackText::GbkName(name, Separator, scratch);
    // Both vectors grow together, so one index serves both. The fields are held by pointer, so one
    // already handed out stays valid when the vector grows.
    if (static_cast<std::size_t>(fieldCount_) == fields_.size())
        for (int i = 0; i < 32; ++i) {
            fields_.push_back(std::make_unique<TBizFieldImpl>());
            nameKeys_.push_back(0);
        }
    Write(gbk);
    TBizFieldImpl& field = *fields_[static_cast<std::size_t>(fieldCount_)];
    field.Init(name, fieldCount_, type, width, scale);
    nameKeys_[static_cast<std::size_t>(fieldCount_)] = BizPackText::NameKey(name);
    field.SetPackRule(TBizPackRule::Format1);
    ++fieldCount_;
}

// Writes the fields' current values as one row and empties them for the next.
void TBiz1Packer::AppendRow() {
    RequireBegun();
    // Lets a dataset without fields close with a row count of 0.
    if (fieldCount_ == 0)
        return;
    if (rowCount_ >= MaxRows)
        throw EBizPacketError("More than 99999999 rows in one dataset.");
    char number[BizPackText::FloatTextRoom];
    std::string scratch;
    for (std::int32_t i = 0; i < fieldCount_; ++i) {
        TBizFieldImpl& field = *fields_[static_cast<std::size_t>(i)];
        BizValue& value = field.Value();
        switch (field.GetFieldType()) {
        case 'I':
            Write(std::string_view(number, BizPackText::FormatInteger(value, number)));
            break;
        case 'F':
            Write(std::string_view(number,
                                   BizPackText::FormatFloat(value, field.GetScale(), number)));
            break;
        default:
            Write(BizPackText::GbkOf(value, scratch));
            break;
        }
        // The value may be a password, so its bytes are overwritten before it is dropped. Setting
        // null then keeps this row's value from being repeated in the next.
        value.wipe();
        value.setNull();
    }
    ++rowCount_;
}

// The pending row is appended unconditionally, so callers use AppendRow only between rows: three
// rows take two calls, and a third would add a blank row.
void TBiz1Packer::CloseDataset() {
    AppendRow();
    // Taken after AppendRow, since writing a row may grow the buffer and move it.
    char* header = buffer_.data() + headerOffset_;
    // With 3 fields and 12 rows the header reads 0003, separator, 00000012, separator.
    writeDigits(header, fieldCount_, 4);
    header[4] = Separator;
    writeDigits(header + 5, rowCount_, 8);
    header[13] = Separator;
}

void TBiz1Packer::EndPack() {
    RequireBegun();
    CloseDataset();
}

// ---- TBizUnpackerBase

void TBizUnpackerBase::Reset() {
    // The dataset objects stay for reuse; a zero count is enough to make them unreachable.
    datasetCount_ = 0;
    current_ = nullptr;
}

// The reader needs its own copy: it overwrites separators, and its views must outlive the caller's
// buffer.
void TBizUnpackerBase::CopyIn(const void* buffer, std::size_t length) {
    buffer_.reserve(length);
    if (length > 0)
        std::memcpy(buffer_.data(), buffer, length);
    length_ = length;
}

// The table holds pointers, so the returned reference and current_ stay valid when it grows.
// MakeDataset lets each reader choose its dataset type.
TBizDatasetImpl& TBizUnpackerBase::DatasetSlot(int index) {
    while (datasets_.size() <= static_cast<std::size_t>(index))
        for (int i = 0; i < 8; ++i)
            datasets_.push_back(MakeDataset());
    return *datasets_[static_cast<std::size_t>(index)];
}

TBizDataset* TBizUnpackerBase::GetDataset(std::string_view name) {
    for (int i = 0; i < datasetCount_; ++i)
        if (datasets_[static_cast<std::size_t>(i)]->GetName() == name)
            return datasets_[static_cast<std::size_t>(i)].get();
    return nullptr;
}

TBizDataset* TBizUnpackerBase::GetDataset(int index) {
    if (index < 0 || index >= datasetCount_)
        return nullptr;
    return datasets_[static_cast<std::size_t>(index)].get();
}

std::string TBizUnpackerBase::GetDatasetName() const {
    return current_ ? current_->GetName() : std::string();
}

std::int32_t TBizUnpackerBase::GetFieldCount() const {
    return current_ ? current_->GetFieldCount() : 0;
}

std::int32_t TBizUnpackerBase::GetRecordCount() const {
    return current_ ? current_->GetRecordCount() : 0;
}

std::int32_t TBizUnpackerBase::GetReturnCode() const {
    // Tells having no current dataset from a format 1 dataset, for which Open sets 0.
    return current_ ? current_->GetReturnCode() : -1;
}

TBizField* TBizUnpackerBase::GetField(std::string_view name) {
    // Null only when there is no current dataset; an unknown name in an existing one gives its
    // null field.
    return current_ ? current_->GetField(name) : nullptr;
}

TBizField* TBizUnpackerBase::GetField(int index) {
    return current_ ? current_->GetField(index) : nullptr;
}

bool TBizUnpackerBase::Bof() const {
    return current_ ? current_->Bof() : true;
}
bool TBizUnpackerBase::Eof() const {
    return current_ ? current_->Eof() : true;
}
int TBizUnpackerBase::GetRecNo() const {
    return current_ ? current_->GetRecNo() : 0;
}

bool TBizUnpackerBase::FieldExists(std::string_view name) const {
    return current_ && current_->FieldExists(name);
}

// An unknown name keeps the current dataset and its row; a known one is rewound to its first row,
// even if it was already current.
void TBizUnpackerBase::SetCurrentDataset(std::string_view name) {
    if (TBizDataset* found = GetDataset(name)) {
        current_ = static_cast<TBizDatasetImpl*>(found);
        current_->First();
    }
}

void TBizUnpackerBase::SetCurrentDataset(int index) {
    if (TBizDataset* found = GetDataset(index)) {
        current_ = static_cast<TBizDatasetImpl*>(found);
        current_->First();
    }
}

void TBizUnpackerBase::MoveBy(int delta) {
    if (current_)
        current_->MoveBy(delta);
}

void TBizUnpackerBase::MoveTo(int row) {
    if (current_)
        current_->MoveTo(row);
}

void TBizUnpackerBase::First() {
    if (current_)
        current_->First();
}

void TBizUnpackerBase::Last() {
    if (current_)
        current_->Last();
}

void TBizUnpackerBase::Next() {
    if (current_)
        current_->Next();
}

void TBizUnpackerBase::Prior() {
    if (current_)
        current_->Prior();
}

// ---- TBiz1Unpacker

namespace {

// Walks the tokens of a format 1 packet, ending each in place with a NUL.
class TokenReader {
public:
    TokenReader(char* begin, char* end) : pos_(begin), end_(end) {}

    bool AtEnd() const { return pos_ >= end_; }
    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - pos_); }

    // The token is a view into the buffer, not a copy. Without a further separator the call fails
    // and the position stays, so an unended tail does not count as a token.
    bool Next(std::string_view& token) {
        char* sep = BizPackText::FindByte(pos_, end_, Separator);
        if (!sep)
            return false;
        *sep = '\0';
        token = std::string_view(pos_, static_cast<std::size_t>(sep - pos_));
        pos_ = sep + 1;
        return true;
    }

    // A count: decimal digits only, at most what a 32-bit count holds.
    bool NextCount(std::int32_t& count) {
        std::string_view token;
        if (!Next(token) || token.empty())
            return false;
        std::int64_t number = 0;
        for (char c : token) {
            if (c < '0' || c > '9')
                return false;
            number = number * 10 + (c - '0');
            // Checked after each digit, so the 64-bit number cannot overflow however long the
            // token is.
            if (number > INT32_MAX)
                return false;
        }
        count = static_cast<std::int32_t>(number);
        return true;
    }

private:
    char* pos_;
    char* end_;
};

[[noreturn]] void openFail() {
    throw EBizPacketError("Open fail");
}

} // namespace

// Throws on a malformed packet; datasets completed before that point remain reachable. A null or
// empty buffer gives no datasets and no error.
void TBiz1Unpacker::Open(const void* buffer, std::size_t length) {
    Reset();
    if (!buffer)
        length = 0;
    CopyIn(buffer, length);
    char* begin = buffer_.data();
    const bool asciiOnly = BizPackText::IsAscii(std::string_view(begin, length));
    TokenReader reader(begin, begin + length);
    std::string dsName;
    while (!reader.AtEnd()) {
        std::int32_t fields = 0;
        std::int32_t rows = 0;
        if (!reader.NextCount(fields) || !reader.NextCount(rows))
            openFail();
        // Every name and every value takes at least its separator byte; checked
        // before any table is sized from the counts.
        const std::size_t remaining = reader.Remaining();
        const auto f = static_cast<std::size_t>(fields);
        const auto r = static_cast<std::size_t>(rows);
        // Dividing avoids overflow in fields times rows, and f > 0 guards the division. With 3
        // fields and 20 bytes left, (20 - 3) / 3 allows 5 rows and refuses 6.
        if (f > remaining || (f > 0 && r > (remaining - f) / f))
            openFail();
        // The format carries no dataset names, so the position serves as one: the second dataset
        // is found as "1".
        dsName = std::to_string(datasetCount_);
        TBizDatasetImpl& ds = DatasetSlot(datasetCount_);
        ds.Setup(dsName, datasetCount_, fields, rows, 0, asciiOnly);
        std::string_view token;
        for (std::int32_t i = 0; i < fields; ++i) {
            if (!reader.Next(token))
                openFail();
            if (asciiOnly || BizPackText::IsAscii(token))
                ds.FieldAt(i).Describe(token, i, 'S', 0, 0);
            else
                ds.FieldAt(i).Describe(GbkText::toUtf8(token), i, 'S', 0, 0);
        }
        // Needs the names just described, and must precede First, which loads values that this
        // call may clear.
        ds.BuildNameIndex();
        std::string_view* values = ds.Values();
        for (std::size_t j = 0, n = f * r; j < n; ++j)
            if (!reader.Next(values[j]))
                openFail();
        // Only the first dataset gets a row loaded. Another one needs First or SetCurrentDataset
        // before its fields are read.
        if (!current_) {
            current_ = &ds;
            ds.First();
        }
        // Counted only once complete, so a dataset that failed halfway cannot be reached.
        ++datasetCount_;
    }
}
