/*
 * Converts between GBK and UTF-8 with iconv. Pure ASCII is returned as it is, and other text goes
 * through a converter that each thread opens on first use and keeps, so no lock is needed. The
 * QString versions pass through UTF-8 and the same two functions.
 */
#include "GbkText.h"

#include <algorithm>
#include <cerrno>

#include <iconv.h>

namespace {

// Judges by the lead byte alone. A stray continuation byte (0x80 to 0xBF) counts as 1 and is
// skipped by itself.
size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// One converter per direction and thread: iconv descriptors carry state and are
// costly to open.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; an unconvertible sequence is replaced and skipped
    // (one character of UTF-8 input, one byte of GBK input) so one bad character
    // never loses the rest of the text.
    std::string convert(std::string_view in, std::string_view replacement, bool utf8Input) {
        std::string out;
        // Without a converter the input comes back unconverted.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return std::string(in);
        // Returns the descriptor to its initial state, as an earlier text may have left some
        // behind.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t used = 0;
        while (srcLeft > 0) {
            // Computed anew in each round, because a resize may move the buffer.
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (rc != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                // iconv has already moved src and srcLeft past what it converted, so the next
                // round carries on from there.
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL (truncated sequence at the end)
            const size_t skip =
                utf8Input ? utf8SequenceLength(static_cast<unsigned char>(*src)) : 1;
            // A sequence cut off at the end takes all remaining bytes with it and leaves one
            // replacement. Otherwise the minimum keeps src inside the input. An emoji going to GBK
            // has lead byte 0xF0, so 4 bytes are skipped for a single '?'.
            const size_t step = errno == EINVAL ? srcLeft : std::min(srcLeft, skip);
            if (out.size() - used < replacement.size())
                out.resize(out.size() * 2 + replacement.size());
            // Overwrites bytes already in the buffer, so its size stays the same and only `used`
            // moves on.
            out.replace(used, replacement.size(), replacement);
            used += replacement.size();
            src += step;
            srcLeft -= step;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

} // namespace

bool GbkText::isAscii(std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
}

std::string GbkText::toUtf8(std::string_view gbk) {
    if (isAscii(gbk))
        return std::string(gbk);
    thread_local Converter decoder("UTF-8", "GBK");
    return decoder.convert(gbk, "\xEF\xBF\xBD", false);
}

std::string GbkText::fromUtf8(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    thread_local Converter encoder("GBK", "UTF-8");
    return encoder.convert(utf8, "?", true);
}

QString GbkText::toQString(std::string_view gbk) {
    const std::string utf8 = toUtf8(gbk);
    // The length is passed along, so a zero byte does not end the text.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QByteArray GbkText::fromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string gbk =
        fromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    return QByteArray(gbk.data(), static_cast<qsizetype>(gbk.size()));
}
