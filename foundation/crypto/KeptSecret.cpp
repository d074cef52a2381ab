/*
 * Holds a secret as a random pad and the text XORed with it, in an anonymous mapping of its own,
 * and rebuilds the clear text on request. Storing a new secret drops the former one first, and a
 * failed mapping or pad leaves the object empty.
 */
#include "KeptSecret.h"

#include <sys/mman.h>
#include <sys/random.h>

KeptSecret::~KeptSecret() {
    release();
}

void KeptSecret::release() {
    // The wipe needs the pages still mapped. The reset below lets a repeated call do nothing.
    if (pages_ != nullptr) {
        SecretWipe::wipe(pages_, size_);
        munlock(pages_, size_);
        munmap(pages_, size_);
    }
    pages_ = nullptr;
    size_ = 0;
    length_ = 0;
}

void KeptSecret::clear() {
    release();
}

void KeptSecret::keep(QStringView text) {
    release();
    if (text.isEmpty())
        return;
    // Room for pad and masked text: 8 characters take 8 * 2 * 2 = 32 bytes.
    const std::size_t bytes = static_cast<std::size_t>(text.size()) * 2 * sizeof(char16_t);
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return;
    // Neither swapped out nor dumped; a refused lock still leaves the mask.
    mlock(pages, bytes);
    madvise(pages, bytes, MADV_DONTDUMP);
    pages_ = static_cast<char16_t*>(pages);
    size_ = bytes;
    length_ = text.size();
    char16_t* pad = pages_;
    char16_t* masked = pages_ + length_;
    std::size_t filled = 0;
    const std::size_t padBytes = static_cast<std::size_t>(length_) * sizeof(char16_t);
    // getrandom may give fewer bytes than asked, so the rest is asked for again.
    while (filled < padBytes) {
        const ssize_t got = getrandom(reinterpret_cast<char*>(pad) + filled, padBytes - filled, 0);
        if (got <= 0) {
            release();
            return;
        }
        filled += static_cast<std::size_t>(got);
    }
    for (qsizetype i = 0; i < length_; ++i)
        masked[i] = static_cast<char16_t>(text[i].unicode() ^ pad[i]);
}

QString KeptSecret::reveal() const {
    if (length_ == 0)
        return QString();
    QString text(length_, Qt::Uninitialized);
    QChar* out = text.data();
    const char16_t* pad = pages_;
    const char16_t* masked = pages_ + length_;
    for (qsizetype i = 0; i < length_; ++i)
        out[i] = QChar(static_cast<char16_t>(masked[i] ^ pad[i]));
    return text;
}
