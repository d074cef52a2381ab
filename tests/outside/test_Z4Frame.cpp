/*
 * Pins down the wire format byte by byte: the 12-byte frame header, the reader that rebuilds
 * frames from a byte stream, and the payloads exchanged during the handshake. Expected bytes are
 * written out by hand, so a change that alters encoder and decoder alike still fails here. The
 * last cases cover truncated payloads and the password proof.
 */
#include <string>

#include <gtest/gtest.h>

#include "RawPeer.h"
#include "Z4Challenge.h"
#include "Z4Frame.h"
#include "Z4Hello.h"
#include "Z4Refusal.h"

namespace {

// Built from numbers because the layouts hold zero bytes, at which a plain C string would end.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TEST(Z4Frame, HeaderLayout) {
    std::string out;
    // Handle and length are little-endian: 0x40000102 goes out as 02 01 00 40, and the three
    // payload bytes give 03 00 00 00.
    z4AppendFrame(out, Z4FrameKind::Answer, 0x40000102, "abc");
    EXPECT_EQ(out, bytes({'Z', '4', 0x11, 0, 0x02, 0x01, 0, 0x40, 3, 0, 0, 0}) + "abc");
    EXPECT_EQ(out, rawFrame(0x11, 0x40000102, "abc"));
}

TEST(Z4Frame, ReaderGathersFramesFromAnySplit) {
    std::string stream;
    z4AppendFrame(stream, Z4FrameKind::Request, 7, "first");
    z4AppendFrame(stream, Z4FrameKind::Heartbeat, 0, "");
    z4AppendFrame(stream, Z4FrameKind::Push, 0, std::string(70000, 'q'));
    // Pieces of 1 and 5 bytes cut headers apart (the first arrives as 5 + 5 + 2), 12 is exactly
    // one header, and the last size delivers all three frames in a single feed.
    for (size_t chunk : {size_t(1), size_t(5), size_t(12), size_t(4096), stream.size()}) {
        SCOPED_TRACE(chunk);
        Z4FrameReader reader;
        std::vector<Z4Frame> frames;
        for (size_t pos = 0; pos < stream.size(); pos += chunk) {
            reader.feed(stream.data() + pos, std::min(chunk, stream.size() - pos));
            // One feed can complete several frames, so the reader is drained before it gets more.
            while (auto f = reader.next())
                frames.push_back(std::move(*f));
        }
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0].kind, Z4FrameKind::Request);
        EXPECT_EQ(frames[0].handle, 7u);
        EXPECT_EQ(frames[0].payload, "first");
        EXPECT_EQ(frames[1].kind, Z4FrameKind::Heartbeat);
        EXPECT_EQ(frames[2].payload, std::string(70000, 'q'));
        EXPECT_EQ(reader.buffered(), 0u);
        EXPECT_FALSE(reader.broken());
    }
}

TEST(Z4Frame, MalformedHeadersBreakTheStream) {
    struct Row {
        const char* name;
        std::string header;
    };
    // Each header breaks one rule. In the last row the length bytes 1, 0, 0, 4 mean 0x04000001, or
    // 67108865, and the header alone must be enough to refuse it.
    const Row rows[] = {
        {"bad magic", bytes({'Z', '5', 0x11, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
        {"unknown kind", bytes({'Z', '4', 0x7F, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
        {"reserved byte set", bytes({'Z', '4', 0x11, 1, 1, 0, 0, 0, 0, 0, 0, 0})},
        {"payload above the limit", bytes({'Z', '4', 0x11, 0, 1, 0, 0, 0, 1, 0, 0, 4})},
    };
    for (const Row& row : rows) {
        Z4FrameReader reader;
        reader.feed(row.header.data(), row.header.size());
        EXPECT_FALSE(reader.next()) << row.name;
        // An empty result also means that more bytes are needed; broken() tells the two apart.
        EXPECT_TRUE(reader.broken()) << row.name;
    }
}

TEST(Z4HandshakePayload, PayloadLayouts) {
    Z4Hello hello;
    hello.heartbeatSeconds = 30;
    hello.loginName = "10001_H_5";
    hello.safeLevel = "ssl";
    EXPECT_EQ(hello.encode(),
              bytes({1, 30, 0, 9, 0}) + "10001_H_5" + bytes({3, 0}) + "ssl" + bytes({0}));
    const auto decoded = Z4Hello::decode(hello.encode());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->loginName, "10001_H_5");
    EXPECT_EQ(decoded->safeLevel, "ssl");

    EXPECT_EQ((Z4Refusal{2, "no"}).encode(), bytes({2, 0, 0, 0, 2, 0}) + "no");
    const auto refusal = Z4Refusal::decode(bytes({3, 0, 0, 0, 1, 0}) + "x");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->reason, 3u);
    EXPECT_EQ(refusal->text, "x");
}

TEST(Z4HandshakePayload, TruncatedPayloadsAreRefused) {
    // The last field announces two proof bytes but one follows. The cases below claim 200 bytes of
    // login name where 5 exist, cut the four-byte reason to three, and shorten the nonce to 31.
    const std::string hello =
        bytes({1, 30, 0, 9, 0}) + "10001_H_5" + bytes({3, 0}) + "ssl" + bytes({2, 'a'});
    EXPECT_FALSE(Z4Hello::decode(hello));
    EXPECT_FALSE(Z4Hello::decode(bytes({1, 30, 0, 200, 0}) + "short"));
    EXPECT_FALSE(Z4Refusal::decode(bytes({1, 0, 0})));
    EXPECT_FALSE(Z4Challenge::decode(bytes({1}) + std::string(31, 'n')));
}

TEST(Z4HandshakePayload, ProofDependsOnPasswordNonceAndLogin) {
    const std::string nonce(32, 'n');
    const std::string proof = z4PasswordProof("pw", nonce, "10001");
    EXPECT_EQ(proof.size(), 32u);
    EXPECT_TRUE(z4ProofMatches(proof, z4PasswordProof("pw", nonce, "10001")));
    EXPECT_FALSE(z4ProofMatches(proof, z4PasswordProof("pw2", nonce, "10001")));
    EXPECT_FALSE(z4ProofMatches(proof, z4PasswordProof("pw", std::string(32, 'm'), "10001")));
    EXPECT_FALSE(z4ProofMatches(proof, z4PasswordProof("pw", nonce, "10002")));
    // Two empty proofs are equal as strings yet must not match, or a hello without a proof would
    // pass.
    EXPECT_FALSE(z4ProofMatches("", ""));
}

} // namespace
