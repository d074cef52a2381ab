/*
 * Checks how login site messages are framed and read back: a seven-byte magic, a two-byte code and
 * a two-byte body length, both little-endian, then the scrambled body. The building tests compare
 * a request's bytes and push texts past the size limit. The reader tests feed the same framing in
 * pieces through LoginSiteAnswerReader, which keeps its state from one feed to the next, so the
 * outcome must not depend on how the reads split the bytes.
 */
#include <string>

#include <gtest/gtest.h>

#include "CodecKeys.h"
#include "GbkText.h"
#include "LoginSiteAnswerReader.h"
#include "LoginSiteProtocol.h"
#include "TextScrambler.h"

using namespace LoginSiteProtocol;

namespace {

// Takes ints so that a zero byte can stand in the list; a plain literal turned into a std::string
// would end at it.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

} // namespace

TEST(LoginSiteProtocol, ServerQueryRequestBytes) {
    const std::string text = serverQueryText("VLT-7F3A", "000123", "1.0.0.0");
    EXPECT_EQ(text, "VLT-7F3A|000123|******|1.0.0.0|S");

    const ScramblerKeys keys = CodecDefaults::scrambler;
    const auto message = buildRequest(kServerQuery, text, keys);
    ASSERT_TRUE(message);
    const std::string body = TextScrambler::encode(text, keys);
    // The 32 characters of the text become 64 body bytes; the length bytes expected below rest on
    // this doubling.
    ASSERT_EQ(body.size(), 2 * text.size());
    // "quenlor", 1860 = 0x0744 and 64 = 0x0040 little-endian, then the letters.
    EXPECT_EQ(message->substr(0, 11),
              bytes({'q', 'u', 'e', 'n', 'l', 'o', 'r', 0x44, 0x07, 0x40, 0x00}));
    EXPECT_EQ(message->substr(11), body);
    EXPECT_EQ(message->size(), 11 + body.size());
}

TEST(LoginSiteProtocol, EventReportTextEndsWithSeparatorAndFitsOneMessage) {
    EXPECT_EQ(eventReportText("id", "7", "1.0.0.0", "客户退出"), "id|7|1.0.0.0|S|客户退出|");

    const std::string head = "id|7|1.0.0.0|S|";
    struct Case {
        const char* name;
        std::string event;
    } cases[] = {
        {"ascii", std::string(20000, 'x')},
        {"gbk",
         [] {
             // 委 takes two bytes in GBK, so 5000 of them are 10000 bytes, which scramble to 20000
             // and have to be cut.
             std::string s;
             for (int i = 0; i < 5000; ++i)
                 s += "委";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = eventReportText("id", "7", "1.0.0.0", c.event);
        const auto message = buildRequest(kEventReport, text, CodecDefaults::scrambler);
        ASSERT_TRUE(message);
        EXPECT_LE(message->size(), kBufferSize);
        // One two-byte GBK character fills four scrambled bytes, so the cut may fall short of the
        // buffer by that much.
        EXPECT_GE(message->size(), kBufferSize - 4); // cut no shorter than a character needs
        EXPECT_EQ(text.substr(0, head.size()), head);
        EXPECT_EQ(text.back(), '|');
        // The cut keeps whole characters: the GBK form converts back unchanged.
        const std::string gbk = GbkText::fromUtf8(text);
        EXPECT_EQ(GbkText::toUtf8(gbk), text);
        const auto header = parseHeader(*message);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->code, kEventReport);
        EXPECT_EQ(header->bodyLength, message->size() - kHeaderSize);
    }
}

TEST(LoginSiteProtocol, BodyBeyondTheBufferIsRefused) {
    EXPECT_TRUE(buildMessage(kServerQuery, std::string(kMaxBody, 'A')));
    EXPECT_FALSE(buildMessage(kServerQuery, std::string(kMaxBody + 1, 'A')));
}

TEST(LoginSiteProtocol, HeaderParsing) {
    EXPECT_FALSE(parseHeader("quenlor\x44\x07\x01"));
    // The length 11 is passed because the last byte is zero; the refusal must come from the
    // capital letters and not from a header cut to ten bytes.
    EXPECT_FALSE(parseHeader(std::string("QUENLOR\x44\x07\x01\x00", 11)));
    const auto header = parseHeader(std::string("quenlor\x45\x07\x34\x12", 11));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->code, 1861);
    EXPECT_EQ(header->bodyLength, 0x1234);
}

namespace {

struct ReadCase {
    const char* name;
    std::vector<std::string> reads;
    LoginSiteAnswerReader::State state;
    std::string body;
};

// Code 1860 and a body length of 5. The explicit 11 keeps the closing zero byte, without which the
// header would stay incomplete.
const std::string kHead = std::string("quenlor\x44\x07\x05\x00", 11);

} // namespace

TEST(LoginSiteAnswerReader, GathersOnlyTheAnnouncedAnswer) {
    using S = LoginSiteAnswerReader::State;
    // An incomplete answer shows no body: three of five announced bytes still read as empty. Bytes
    // after the announced length are dropped, in the same read or a later one. F5 3F is 0x3FF5,
    // 16373, which with the 11 header bytes makes 16384; FF FF announces 65535 and is refused from
    // the header, before a body byte arrives.
    const ReadCase cases[] = {
        {"one read", {kHead + "ABCDE"}, S::Complete, "ABCDE"},
        {"byte by byte",
         {"q", "u", "enlor", "\x44", std::string("\x07\x05\x00", 3), "AB", "C", "DE"},
         S::Complete,
         "ABCDE"},
        {"header only", {kHead}, S::Waiting, ""},
        {"body short", {kHead + "ABC"}, S::Waiting, ""},
        {"bytes after the body", {kHead + "ABCDEFGH", "IJ"}, S::Complete, "ABCDE"},
        {"wrong magic at once", {"quenlXr"}, S::WrongMagic, ""},
        {"wrong magic later", {"quen", "LOR" + kHead}, S::WrongMagic, ""},
        {"announced beyond the buffer",
         {std::string("quenlor\x44\x07\xFF\xFF", 11)},
         S::TooLarge,
         ""},
        {"largest body",
         {std::string("quenlor\x44\x07\xF5\x3F", 11) + std::string(16373, 'Z')},
         S::Complete,
         std::string(16373, 'Z')},
        {"empty body", {std::string("quenlor\x44\x07\x00\x00", 11)}, S::Complete, ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoginSiteAnswerReader reader;
        for (const std::string& read : c.reads)
            reader.feed(read);
        EXPECT_EQ(reader.state(), c.state);
        EXPECT_EQ(std::string(reader.body()), c.body);
    }
}

TEST(LoginSiteAnswerReader, StartedOnlyWhileAnAnswerIsIncomplete) {
    LoginSiteAnswerReader reader;
    EXPECT_FALSE(reader.started());
    reader.feed("quen");
    EXPECT_TRUE(reader.started());
    reader.feed(kHead.substr(4) + "ABCDE");
    // Started is false both before the first byte and after completion, so it takes the state to
    // tell the two apart.
    EXPECT_FALSE(reader.started());
    reader.reset();
    EXPECT_EQ(reader.state(), LoginSiteAnswerReader::State::Waiting);
    EXPECT_FALSE(reader.started());
}
