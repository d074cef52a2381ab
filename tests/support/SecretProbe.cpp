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

// The region: the password (32 characters at most), its UTF-16 form, then the scan's
// read buffer.
struct Layout {
    std::size_t bytes = 0;
    std::size_t utf16 = 64;
    std::size_t buffer = 4096;
    std::size_t size = 4096 + kChunk;
};

QString Hex(const unsigned char* digest, unsigned int size) {
    QString text;
    static const char digits[] = "0123456789abcdef";
    for (unsigned int i = 0; i < size; ++i) {
        text += QLatin1Char(digits[digest[i] >> 4]);
        text += QLatin1Char(digits[digest[i] & 0x0F]);
    }
    return text;
}

QString Digest(const char* bytes, int length, const EVP_MD* method) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes, static_cast<std::size_t>(length), digest, &size, method, nullptr);
    return Hex(digest, size);
}

} // namespace

SecretProbe::SecretProbe(int length) : length_(std::clamp(length, 1, 32)) {
    const Layout layout;
    regionSize_ = layout.size;
    void* region =
        mmap(nullptr, regionSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    region_ = region == MAP_FAILED ? nullptr : static_cast<char*>(region);
    if (region_ == nullptr)
        return;
    unsigned char random[64];
    getrandom(random, sizeof random, 0);
    for (int i = 0; i < length_; ++i) {
        const char c = kAlphabet[random[i] % (sizeof kAlphabet - 1)];
        region_[layout.bytes + static_cast<std::size_t>(i)] = c;
        region_[layout.utf16 + 2 * static_cast<std::size_t>(i)] = c;
        region_[layout.utf16 + 2 * static_cast<std::size_t>(i) + 1] = 0;
    }
}

SecretProbe::~SecretProbe() {
    if (region_ != nullptr)
        munmap(region_, regionSize_);
}

char SecretProbe::at(int index) const {
    return region_[Layout{}.bytes + static_cast<std::size_t>(index)];
}

QString SecretProbe::sha256Hex() const {
    return Digest(region_ + Layout{}.bytes, length_, EVP_sha256());
}

QString SecretProbe::md5Hex() const {
    return Digest(region_ + Layout{}.bytes, length_, EVP_md5());
}

std::vector<std::string> SecretProbe::copiesInMemory() const {
    std::vector<std::string> found;
    if (region_ == nullptr) {
        found.emplace_back("no probe region");
        return found;
    }
    const Layout layout = Layout{};
    const char* forms[] = {region_ + layout.bytes, region_ + layout.utf16};
    const std::size_t sizes[] = {static_cast<std::size_t>(length_),
                                 2 * static_cast<std::size_t>(length_)};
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
                const char* hit = buffer;
                const char* last = buffer + read;
                while ((hit = static_cast<const char*>(
                            memmem(hit, static_cast<std::size_t>(last - hit), forms[form],
                                   sizes[form]))) != nullptr) {
                    std::ostringstream where;
                    where << (form == 0 ? "bytes" : "UTF-16") << " at 0x" << std::hex
                          << at + static_cast<std::size_t>(hit - buffer) << " in " << name;
                    found.push_back(where.str());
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
    // A copy that straddles two chunks is seen twice.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
