#include "SecretProbe.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

#include <openssl/evp.h>

namespace {

constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789#%+";
constexpr std::size_t kChunk = 1 << 20;
constexpr std::size_t kLongest = 32;

// The region. The two forms searched for (the single-byte one, then UTF-16) are kept
// masked by random pads and never stand in the clear anywhere, not even for the
// search: a needle handed whole to memmem is loaded into vector registers, which code
// beyond the test (the loader binding a function on its first call, a signal) stores on
// the stack, where the next search would find the probe's own leftover.
struct Layout {
    std::size_t pads = 0;              // 3 * kLongest pad bytes
    std::size_t masked = 3 * kLongest; // the forms, masked
    std::size_t draws = 6 * kLongest;  // the random draws of the characters
    std::size_t clear = 8 * kLongest;  // the bytes in the clear, only for a digest
    std::size_t buffer = 4096;         // the scan's read buffer
    std::size_t size = 4096 + kChunk;
    std::size_t formAt[2] = {0, kLongest}; // offsets of the forms within pads and masked
    std::size_t formSize(int form, int length) const {
        return (form == 0 ? 1 : 2) * static_cast<std::size_t>(length);
    }
};

// Whether `at` holds the masked form; only masked bytes are compared, so the form is
// never put together in the clear.
bool Holds(const char* at, const unsigned char* masked, const unsigned char* pad,
           std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if ((static_cast<unsigned char>(at[i]) ^ pad[i]) != masked[i])
            return false;
    return true;
}

QString Hex(const unsigned char* digest, unsigned int size) {
    QString text;
    static const char digits[] = "0123456789abcdef";
    for (unsigned int i = 0; i < size; ++i) {
        text += QLatin1Char(digits[digest[i] >> 4]);
        text += QLatin1Char(digits[digest[i] & 0x0F]);
    }
    return text;
}

QString Digest(const unsigned char* bytes, int length, const EVP_MD* method) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes, static_cast<std::size_t>(length), digest, &size, method, nullptr);
    return Hex(digest, size);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELONTRA_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELONTRA_SANITIZED 1
#endif

} // namespace

bool SecretProbe::searchMeansSomething() {
#ifdef VELONTRA_SANITIZED
    return false;
#else
    return true;
#endif
}

bool SecretProbe::mapRegion() {
    const Layout layout;
    regionSize_ = layout.size;
    void* region =
        mmap(nullptr, regionSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    region_ = region == MAP_FAILED ? nullptr : static_cast<char*>(region);
    if (region_ == nullptr)
        return false;
    getrandom(region_ + layout.pads, 3 * kLongest, 0);
    return true;
}

void SecretProbe::put(std::size_t index, unsigned char c) {
    const Layout layout;
    auto* bytes = reinterpret_cast<unsigned char*>(region_);
    const std::size_t single = layout.formAt[0] + index;
    const std::size_t wide = layout.formAt[1] + 2 * index;
    bytes[layout.masked + single] = c ^ bytes[layout.pads + single];
    bytes[layout.masked + wide] = c ^ bytes[layout.pads + wide];
    bytes[layout.masked + wide + 1] = bytes[layout.pads + wide + 1];
}

SecretProbe::SecretProbe(int length) : length_(std::clamp(length, 1, static_cast<int>(kLongest))) {
    if (!mapRegion())
        return;
    const Layout layout;
    auto* draws = reinterpret_cast<unsigned char*>(region_) + layout.draws;
    getrandom(draws, kLongest, 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(length_); ++i)
        put(i, static_cast<unsigned char>(kAlphabet[draws[i] % (sizeof kAlphabet - 1)]));
}

SecretProbe::SecretProbe(int length, int fd)
    : length_(std::clamp(length, 1, static_cast<int>(kLongest))) {
    if (!mapRegion())
        return;
    for (int i = 0; i < length_; ++i) {
        unsigned char c = 0;
        if (read(fd, &c, 1) != 1) {
            length_ = i;
            break;
        }
        put(static_cast<std::size_t>(i), c);
    }
}

SecretProbe::~SecretProbe() {
    if (region_ != nullptr)
        munmap(region_, regionSize_);
}

char SecretProbe::at(int index) const {
    const Layout layout;
    const auto* bytes = reinterpret_cast<const unsigned char*>(region_);
    const std::size_t single = layout.formAt[0] + static_cast<std::size_t>(index);
    return static_cast<char>(bytes[layout.masked + single] ^ bytes[layout.pads + single]);
}

// The digests read the bytes from a clear copy inside the region, wiped afterwards.
QString SecretProbe::sha256Hex() const {
    const Layout layout;
    auto* clear = reinterpret_cast<unsigned char*>(region_) + layout.clear;
    for (int i = 0; i < length_; ++i)
        clear[i] = static_cast<unsigned char>(at(i));
    const QString digest = Digest(clear, length_, EVP_sha256());
    explicit_bzero(clear, kLongest);
    return digest;
}

QString SecretProbe::md5Hex() const {
    const Layout layout;
    auto* clear = reinterpret_cast<unsigned char*>(region_) + layout.clear;
    for (int i = 0; i < length_; ++i)
        clear[i] = static_cast<unsigned char>(at(i));
    const QString digest = Digest(clear, length_, EVP_md5());
    explicit_bzero(clear, kLongest);
    return digest;
}

std::vector<std::string> SecretProbe::copiesInMemory() const {
    std::vector<std::string> found;
    if (region_ == nullptr) {
        found.emplace_back("no probe region");
        return found;
    }
    const Layout layout = Layout{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(region_);
    const std::size_t sizes[] = {layout.formSize(0, length_), layout.formSize(1, length_)};
    char* buffer = region_ + layout.buffer;
    const auto own = reinterpret_cast<std::uintptr_t>(region_);
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0) {
        found.emplace_back("/proc/self/mem cannot be read");
        return found;
    }
    const auto scan = [&](std::uintptr_t begin, std::uintptr_t end, const std::string& name) {
        // Consecutive chunks overlap by one form's length, so no copy falls between them.
        const std::size_t overlap = sizes[1];
        for (std::uintptr_t at = begin; at < end;) {
            const std::size_t want = std::min<std::size_t>(kChunk, end - at);
            const ssize_t got = pread(memory, buffer, want, static_cast<off_t>(at));
            if (got <= 0)
                return;
            const auto read = static_cast<std::size_t>(got);
            for (int form = 0; form < 2; ++form) {
                if (read < sizes[form])
                    continue;
                const unsigned char* pad = bytes + layout.pads + layout.formAt[form];
                const unsigned char* masked = bytes + layout.masked + layout.formAt[form];
                // Candidates by their first byte alone, which is one character.
                const int first = masked[0] ^ pad[0];
                const char* hit = buffer;
                const char* last = buffer + (read - sizes[form]) + 1;
                while (hit < last &&
                       (hit = static_cast<const char*>(
                            memchr(hit, first, static_cast<std::size_t>(last - hit)))) != nullptr) {
                    if (Holds(hit, masked, pad, sizes[form])) {
                        std::ostringstream where;
                        where << (form == 0 ? "bytes" : "UTF-16") << " at 0x" << std::hex
                              << at + static_cast<std::size_t>(hit - buffer) << " in " << name;
                        found.push_back(where.str());
                    }
                    ++hit;
                }
            }
            if (at + read >= end || read <= overlap)
                return;
            at += read - overlap;
        }
    };
    const std::uintptr_t ownEnd = own + regionSize_;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &begin, &end, perms) != 3)
            continue;
        if (perms[0] != 'r' || line.find("[vvar") != std::string::npos ||
            line.find("[vsyscall]") != std::string::npos)
            continue;
        // The probe's own region may have merged with a neighbouring mapping.
        if (own < end && ownEnd > begin) {
            if (begin < own)
                scan(begin, own, line);
            if (ownEnd < end)
                scan(ownEnd, end, line);
        } else {
            scan(begin, end, line);
        }
    }
    close(memory);
    // The buffer holds what was read last, maybe a copy of another probe's password, which
    // that probe's search would find there after the code under test had wiped its own.
    explicit_bzero(buffer, kChunk);
    // A copy that straddles two chunks is seen twice.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
