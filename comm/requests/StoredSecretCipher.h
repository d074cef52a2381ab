#pragma once

#include <optional>
#include <string>

// The stored-secret cipher as the requests and answers of the links use it.
class StoredSecretCipher {
public:
    static std::string EncryptText(const std::string& text);
    // The plain text of a key the server enciphered, or nothing when the text does
    // not decipher (the failure marker) or deciphers to nothing; cut to 20
    // characters as the monitoring centre's kit takes it.
    static std::optional<std::string> DecryptKey(const std::string& cipherText);
};
