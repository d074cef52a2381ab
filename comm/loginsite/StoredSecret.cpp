/*
 * Encrypts short texts for storage in settings with AES-256-GCM, under a random key kept in a file
 * of the user's own. protect() returns a prefix followed by the Base64 of nonce, cipher text and
 * tag; reveal() takes that apart again and passes unprefixed text through. Both get the key from
 * loadKey(), but only protect() may create it. The lock covers the key path and file, while the
 * encryption itself works on locals.
 */
#include "StoredSecret.h"

#include <array>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// Sizes in bytes: a 256-bit AES key, the 96-bit nonce GCM uses by default and the full 128-bit
// tag. They define the stored layout, so changing one makes existing values unreadable.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
using Key = std::array<unsigned char, kKeySize>;

std::mutex keyFileLock; // guards keyFilePath and the creation of the file
QString keyFilePath;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The checks use the opened descriptor, not the path, so they apply to the very file that is read.
// O_NOFOLLOW refuses a symbolic link as the last part of the path.
bool readKey(const QByteArray& path, Key& key) {
    Fd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    // Only the owner may read the key; a file opened to others is narrowed back.
    if ((info.st_mode & 077) != 0 && ::fchmod(fd.get(), 0600) != 0)
        return false;
    // A shorter file is rejected rather than used as a partly filled key.
    return ::read(fd.get(), key.data(), key.size()) == kKeySize;
}

bool createKey(const QByteArray& path, Key& key) {
    if (RAND_bytes(key.data(), kKeySize) != 1)
        return false;
    // O_EXCL makes creation fail when the file exists, so a key already in use is never
    // overwritten.
    Fd fd(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0)
        return false;
    return ::write(fd.get(), key.data(), key.size()) == kKeySize;
}

QString defaultKeyFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velontra/secret.key");
}

// The user's key; created when `create` and there is none yet.
bool loadKey(Key& key, bool create) {
    // Held through reading and creating, so two threads cannot both make a key. The mutex is not
    // recursive: a caller must not hold it already.
    std::lock_guard guard(keyFileLock);
    const QString path = keyFilePath.isEmpty() ? defaultKeyFile() : keyFilePath;
    const QByteArray native = QFile::encodeName(path);
    if (readKey(native, key))
        return true;
    // A file that exists but was refused is left alone; a new key in its place would make all
    // values sealed with the old one unreadable.
    if (!create || QFileInfo::exists(path))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    // Only a folder made here is narrowed to the owner; an existing one keeps its mode.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    // If another process created the file first, createKey() fails and the second read picks up
    // that key.
    return createKey(native, key) || readKey(native, key);
}

} // namespace

QString StoredSecret::keyFile() {
    std::lock_guard guard(keyFileLock);
    return keyFilePath.isEmpty() ? defaultKeyFile() : keyFilePath;
}

void StoredSecret::setKeyFile(const QString& path) {
    std::lock_guard guard(keyFileLock);
    keyFilePath = path;
}

bool StoredSecret::isProtected(const QString& stored) {
    return stored.startsWith(prefix());
}

// Returns an empty string on any failure, never the plain text. The nonce is drawn anew per call,
// as GCM must not repeat one under the same key; equal texts therefore give different results.
QString StoredSecret::protect(const QString& plain) {
    Key key;
    if (!loadKey(key, true))
        return {};
    const QByteArray bytes = plain.toUtf8();
    std::array<unsigned char, kNonceSize> nonce;
    if (RAND_bytes(nonce.data(), kNonceSize) != 1)
        return {};
    CipherContext context(EVP_CIPHER_CTX_new());
    // Five bytes of text take 12 + 5 + 16 = 33 bytes, or 44 Base64 characters after the prefix.
    QByteArray out(kNonceSize + bytes.size() + kTagSize, '\0');
    auto* data = reinterpret_cast<unsigned char*>(out.data());
    std::copy(nonce.begin(), nonce.end(), data);
    int length = 0;
    int finalLength = 0;
    // The order matters: the tag can be fetched only after EncryptFinal has finished the message.
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce.data()) !=
            1 ||
        EVP_EncryptUpdate(context.get(), data + kNonceSize, &length,
                          reinterpret_cast<const unsigned char*>(bytes.constData()),
                          bytes.size()) != 1 ||
        EVP_EncryptFinal_ex(context.get(), data + kNonceSize + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                            data + kNonceSize + bytes.size()) != 1)
        return {};
    return prefix() + QString::fromLatin1(out.toBase64());
}

// Having no value means the text was marked as protected but could not be opened; callers can tell
// this from an empty secret.
std::optional<QString> StoredSecret::reveal(const QString& stored) {
    if (!isProtected(stored))
        return stored;
    // Invalid Base64 gives an empty array, which the size check below turns down.
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(prefix().size()).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    // Exactly 28 bytes is valid and stands for an empty text; anything less would make cipherSize
    // negative.
    if (sealed.size() < kNonceSize + kTagSize)
        return std::nullopt;
    Key key;
    // No key is created here, since a new one could not open an existing value.
    if (!loadKey(key, false))
        return std::nullopt;
    const auto* data = reinterpret_cast<const unsigned char*>(sealed.constData());
    const int cipherSize = static_cast<int>(sealed.size()) - kNonceSize - kTagSize;
    QByteArray plain(cipherSize, '\0');
    std::array<unsigned char, kTagSize> tag;
    std::copy(data + kNonceSize + cipherSize, data + sealed.size(), tag.begin());
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The tag must be set before DecryptFinal, which compares it and fails if key, nonce, cipher
    // text or tag do not match. Until then the decrypted bytes are unverified, so they are
    // returned only after it succeeds.
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), data) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          data + kNonceSize, cipherSize) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length,
                            &finalLength) != 1)
        return std::nullopt;
    return QString::fromUtf8(plain);
}
