/*
 * Checks a client's proof by recomputing it from the expected password.
 */
#include "Z4HandshakeInfo.h"

#include "Z4HandshakeProof.h"

bool Z4HandshakeInfo::passwordMatches(std::string_view expected) const {
    return z4ProofMatches(proof, z4PasswordProof(expected, nonce, loginName));
}
