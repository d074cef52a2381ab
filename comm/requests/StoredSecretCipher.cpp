/*
 * Wraps the global cipher functions and turns a failed or empty decryption into no value.
 */
#include "StoredSecretCipher.h"

#include "Cl_crypt32.h"
#include "GbkText.h"

std::string StoredSecretCipher::EncryptText(const std::string& text) {
    // Without the leading :: this would call itself.
    return ::EncryptText(text);
}

std::optional<std::string> StoredSecretCipher::DecryptKey(const std::string& cipherText) {
    const std::string plain = ::DecryptText(cipherText);
    if (plain.empty() || plain == kDecryptFailureMarker) {
        return std::nullopt;
    }
    // The cut counts GBK bytes, so ten two-byte characters fill it.
    const std::string gbk = GbkText::fromUtf8(plain);
    return GbkText::toUtf8(gbk.substr(0, 20));
}
