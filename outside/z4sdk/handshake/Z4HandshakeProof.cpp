/*
 * Makes the handshake nonce, derives the password proof from it and compares proofs.
 */
#include "Z4HandshakeProof.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

std::string z4RandomNonce() {
    std::string nonce(kZ4NonceSize, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(nonce.size()));
    return nonce;
}

std::string z4PasswordProof(std::string_view password, std::string_view nonce,
                            std::string_view loginName) {
    std::string message;
    message.reserve(nonce.size() + loginName.size());
    // The nonce goes first; both ends must join the parts in this order or their digests differ.
    message.append(nonce);
    message.append(loginName);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), password.data(), static_cast<int>(password.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
    std::string proof(reinterpret_cast<const char*>(digest), size);
    // Wipes the stack copy of the digest; the returned string still holds the proof.
    OPENSSL_cleanse(digest, sizeof digest);
    return proof;
}

bool z4ProofMatches(std::string_view proof, std::string_view expected) {
    // Two empty proofs do not match, so a client that sends none fails even against an empty
    // expected value.
    return proof.size() == expected.size() && !proof.empty() &&
           CRYPTO_memcmp(proof.data(), expected.data(), proof.size()) == 0;
}
