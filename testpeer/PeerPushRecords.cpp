/*
 * Builds push messages in three layers: a fixed-size binary record, a format-2 body that carries
 * records or plain fields, and the message around the body. Market ticks and order events are
 * written into zero-filled buffers at fixed offsets, then handed on as byte strings. A body
 * function wraps them in a raw field of the same size, and PushMessage adds the push type. The
 * functions share no state, but record sizes, offsets and field widths must be changed together.
 */
#include "PeerPushRecords.h"

#include <cstdint>
#include <cstring>

#include "BizPacket.h"
#include "GbkText.h"
#include "ServerFunctions.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"

namespace {

constexpr int kTagBody = 8;
constexpr int kTagPushType = 53;

// A fixed record written field by field at the offsets of its layout.
class RecordBytes {
public:
    // The zero fill is what pads short texts and leaves the gaps between fields as zero bytes.
    // Writes are not checked against the size, so each offset plus its width must stay within it.
    explicit RecordBytes(std::size_t size) : bytes_(size, '\0') {}
    void Text(std::size_t offset, std::size_t width, const std::string& utf8) {
        // Converted before measuring, because the width counts GBK bytes. What exceeds it is
        // dropped, so a long text cannot run into the next field.
        const std::string gbk = GbkText::fromUtf8(utf8);
        std::memcpy(&bytes_[offset], gbk.data(), std::min(gbk.size(), width));
    }
    void Int(std::size_t offset, std::int64_t value) {
        // Integers take four bytes on the wire, so only values in the 32-bit range arrive
        // unchanged.
        const auto narrow = static_cast<std::int32_t>(value);
        Little(offset, &narrow, sizeof narrow);
    }
    void Real(std::size_t offset, double value) { Little(offset, &value, sizeof value); }
    void Char(std::size_t offset, char value) { bytes_[offset] = value; }
    // Moves the buffer out, so it has to be the last call on a record.
    std::string Take() { return std::move(bytes_); }

private:
    void Little(std::size_t offset, const void* value, std::size_t size) {
        // The records are little-endian on every machine.
        const auto* from = static_cast<const unsigned char*>(value);
        std::uint16_t probe = 1;
        // The first byte in memory of a 16-bit 1 is 1 only where the low byte comes first.
        const bool little = *reinterpret_cast<unsigned char*>(&probe) == 1;
        for (std::size_t i = 0; i < size; ++i) {
            // Copying byte by byte also lets a value sit at an unaligned offset, such as the
            // double at 164 of a quote.
            bytes_[offset + i] = static_cast<char>(little ? from[i] : from[size - 1 - i]);
        }
    }
    std::string bytes_;
};

BizBytes Bytes(const std::string& record) {
    return BizBytes(record.begin(), record.end());
}

std::string RawRows(const char* field, int width, const std::vector<std::string>& records) {
    const auto packer = CreateBizPacker(TBizFormat::Format2);
    packer->BeginPack();
    packer->AddRawField(field, width);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The first record goes in without AppendRow, which runs only ahead of the second and
        // later ones. With no records the field is declared but no value is set.
        if (i > 0) {
            packer->AppendRow();
        }
        packer->SetValue(field, Bytes(records[i]));
    }
    packer->EndPack();
    return std::string(packer->GetBuffer(), packer->GetLength());
}

const char* ExchangeName(const std::string& exchange) {
    // An unknown exchange gives an empty text, which leaves its field all NUL.
    return exchange == "F1"   ? "郑商所"
           : exchange == "F2" ? "大商所"
           : exchange == "F3" ? "上期所"
           : exchange == "F4" ? "中金所"
                              : "";
}

const char* DirectionText(const std::string& bs) {
    // Only "2" reads as a sell; any other value, even an empty one, becomes a buy.
    return bs == "2" ? "卖出" : "买入";
}

const char* OpenCloseText(const std::string& kp) {
    // Whatever is neither "1" nor "4" counts as a plain close.
    return kp == "1" ? "开仓" : kp == "4" ? "平今仓" : "平仓";
}

const char* HedgeText(const std::string& hedge) {
    return hedge == "1" ? "套保" : "投机";
}

std::int64_t AccountNumber(const std::string& account) {
    try {
        // stoll throws on text that does not start with a number and on one too large for it; both
        // become 0, so a record is still built.
        return std::stoll(account);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

namespace PeerPushRecords {

std::string QuoteRecord(const PeerMarket::Tick& t) {
    // The size must equal the raw field width given in QuoteBody and SnapshotBody.
    RecordBytes r(312);
    r.Text(0, 13, t.code);
    r.Real(16, t.preSettle);
    r.Real(24, t.open);
    r.Real(32, t.last);
    r.Real(40, t.bids[0].price);
    r.Int(48, t.bids[0].volume);
    r.Real(56, t.asks[0].price);
    r.Int(64, t.asks[0].volume);
    r.Real(72, t.high);
    r.Real(80, t.low);
    r.Real(88, t.average);
    // The change is worked out here, against the previous settlement and not the previous close.
    r.Real(96, t.last - t.preSettle);
    r.Int(104, t.volume);
    r.Int(108, t.openInterest);
    r.Real(120, t.upper);
    r.Real(128, t.lower);
    r.Text(136, 3, t.exchange);
    r.Real(164, t.preClose);
    r.Real(172, t.preOpenInterest);
    // The best level is already written above; levels 1 to 4 follow in steps of 12, an 8-byte
    // price and a 4-byte volume. Level 2 puts its bid price at 224 and volume at 232, its ask at
    // 272 and 280. The bids end at 260, just where the asks begin.
    for (std::size_t level = 1; level < 5; ++level) {
        r.Real(212 + 12 * (level - 1), t.bids[level].price);
        r.Int(220 + 12 * (level - 1), t.bids[level].volume);
        r.Real(260 + 12 * (level - 1), t.asks[level].price);
        r.Int(268 + 12 * (level - 1), t.asks[level].volume);
    }
    return r.Take();
}

std::string ArbitRecord(const PeerMarket::ArbitTick& t) {
    RecordBytes r(128);
    r.Text(0, 31, t.code);
    r.Char(60, t.type);
    r.Real(64, t.bid.price);
    r.Int(72, t.bid.volume);
    r.Int(76, t.totalBid);
    r.Real(80, t.ask.price);
    r.Int(88, t.ask.volume);
    r.Int(92, t.totalAsk);
    r.Real(96, t.high);
    r.Real(104, t.low);
    r.Real(112, t.upper);
    r.Real(120, t.lower);
    return r.Take();
}

std::string EntrustRecord(const PeerOrderBook::Entrust& e) {
    RecordBytes r(248);
    // The entrust number goes out three times: as an integer at 0, as text at 80 and with the
    // prefix "CF" at 176.
    const std::string no = std::to_string(e.entrustNo);
    r.Int(0, e.entrustNo);
    r.Text(36, 13, e.code);
    r.Text(49, 9, DirectionText(e.bs));
    r.Text(58, 9, OpenCloseText(e.kp));
    r.Int(76, AccountNumber(e.fundAccount));
    r.Text(80, 21, no);
    r.Int(124, e.lots);
    r.Int(128, e.filled);
    r.Int(132, e.withdrawn);
    r.Char(144, e.status);
    r.Int(152, e.batchNo);
    r.Text(176, 21, "CF" + no);
    return r.Take();
}

std::string TradeRecord(const PeerOrderBook::ReturnEvent& f) {
    // The order's own data comes from the entrust, the deal number, price and lots from the event.
    const PeerOrderBook::Entrust& e = f.entrust;
    RecordBytes r(248);
    r.Int(0, e.entrustNo);
    r.Text(4, 21, e.futuresAccount);
    r.Text(25, 11, ExchangeName(e.exchange));
    r.Text(36, 21, f.dealNo);
    r.Text(57, 13, e.code);
    r.Text(70, 9, DirectionText(e.bs));
    r.Text(79, 9, OpenCloseText(e.kp));
    r.Real(88, f.fillPrice);
    // The lots of this fill travel as a double, while the order's filled count at 168 is an
    // integer.
    r.Real(96, static_cast<double>(f.fillLots));
    r.Text(104, 9, HedgeText(e.hedge));
    r.Int(116, AccountNumber(e.fundAccount));
    r.Text(120, 21, std::to_string(e.entrustNo));
    r.Int(168, e.filled);
    r.Char(184, e.status);
    return r.Take();
}

std::string QuoteBody(const std::vector<std::string>& records) {
    return RawRows("futu_hq_raw", 312, records);
}

std::string SnapshotBody(const std::vector<std::string>& records) {
    // Gives the same bytes as QuoteBody for the same records; a change to the record size must
    // reach both.
    return RawRows("futu_hq_raw", 312, records);
}

std::string ReturnBody(const PeerOrderBook::ReturnEvent& event) {
    const auto packer = CreateBizPacker(TBizFormat::Format2);
    packer->BeginPack();
    packer->AddStrField("business_type", 1);
    // Trade and entrust records are both 248 bytes, so one raw field serves either; business_type
    // tells the receiver which layout to read.
    packer->AddRawField("futu_hb_raw", 248);
    packer->SetValue("business_type", event.fill ? "B" : "E");
    packer->SetValue("futu_hb_raw",
                     Bytes(event.fill ? TradeRecord(event) : EntrustRecord(event.entrust)));
    packer->EndPack();
    return std::string(packer->GetBuffer(), packer->GetLength());
}

std::string SystemMessageBody(int level, const std::string& text) {
    const auto packer = CreateBizPacker(TBizFormat::Format2);
    packer->BeginPack();
    packer->AddIntField("msglevel");
    packer->AddStrField("content", 2000);
    packer->SetValue("msglevel", level);
    packer->SetValue("content", text);
    packer->EndPack();
    return std::string(packer->GetBuffer(), packer->GetLength());
}

std::string ConditionBody(int type, int dataType, int conditionSysNo, const std::string& raw) {
    const auto packer = CreateBizPacker(TBizFormat::Format2);
    packer->BeginPack();
    packer->AddIntField("type");
    packer->AddIntField("data_type");
    packer->AddIntField("condition_sys_no");
    packer->AddRawField("raw_data", 1024);
    packer->SetValue("type", type);
    packer->SetValue("data_type", dataType);
    packer->SetValue("condition_sys_no", conditionSysNo);
    // Cut to the declared width of the field; a longer text loses its tail.
    packer->SetValue("raw_data", Bytes(raw.substr(0, 1024)));
    packer->EndPack();
    return std::string(packer->GetBuffer(), packer->GetLength());
}

std::string PushMessage(int pushType, const std::string& body) {
    const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    message->PrepareRequest(Z4_PACKET_REQUEST, ServerFunction::Push);
    message->ItemByTag(kTagPushType)->SetItemInt(pushType, 0);
    message->ItemByTag(kTagBody)->SetItemRaw(body.data(), static_cast<int>(body.size()));
    int length = 0;
    const void* bytes = message->PacketBytes(&length);
    // Copied with its explicit length, since the packet is binary and may hold zero bytes, and
    // while the message object is still alive.
    return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

} // namespace PeerPushRecords
