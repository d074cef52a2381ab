/*
 * Turns result codes into fixed English texts by searching a constant table, so a lookup allocates
 * nothing and needs no lock.
 */
#include <iterator>

#include "Z4Errors.h"

namespace {

// The texts are string literals, so a returned pointer stays valid while the kit is loaded and
// must not be freed.
struct ErrorEntry {
    int code;
    const char* text;
};

// Texts for the user and the logs; they never carry a configured value.
constexpr ErrorEntry kErrorTexts[] = {
    {Z4_OK, "Success"},
    {Z4_ERR_GENERAL, "General failure"},
    {Z4_ERR_NO_INTERFACE, "Interface not supported"},
    {Z4_ERR_INVALID_ARGUMENT, "Invalid argument"},
    {Z4_ERR_NOT_CONFIGURED, "Server address or port not configured"},
    {Z4_ERR_HOST_NOT_FOUND, "Server address cannot be resolved"},
    {Z4_ERR_CONNECT_REFUSED, "Connection refused by the server"},
    {Z4_ERR_CONNECT_TIMEOUT, "Connection timed out"},
    {Z4_ERR_NETWORK, "Network error"},
    {Z4_ERR_HANDSHAKE_REFUSED, "Handshake refused by the server"},
    {Z4_ERR_HANDSHAKE_PASSWORD, "Handshake refused: wrong communication password"},
    {Z4_ERR_HANDSHAKE_SAFE_LEVEL, "Handshake refused: safe level not accepted"},
    {Z4_ERR_HANDSHAKE_TIMEOUT, "Handshake timed out"},
    {Z4_ERR_PROTOCOL, "Protocol error on the link"},
    {Z4_ERR_SAFE_LEVEL_UNKNOWN, "Unknown safe level"},
    {Z4_ERR_HANDSHAKE_LOGIN, "Handshake refused: login name not accepted"},
    {Z4_ERR_CERT_FILE, "Certificate file cannot be read"},
    {Z4_ERR_CERT_PASSWORD, "Wrong certificate password"},
    {Z4_ERR_TLS_HANDSHAKE, "Secure connection (TLS) failed"},
    {Z4_ERR_SERVER_NOT_TRUSTED, "Server certificate not trusted"},
    {Z4_ERR_PROXY_UNREACHABLE, "Proxy cannot be reached"},
    {Z4_ERR_PROXY_REFUSED, "Proxy refused the connection to the server"},
    {Z4_ERR_PROXY_AUTH, "Proxy authentication failed"},
    {Z4_ERR_PROXY_PROTOCOL, "Proxy answered in an unknown way"},
    {Z4_ERR_LINK_DOWN, "Link is not connected"},
    {Z4_ERR_BUSY, "Link is being opened"},
    {Z4_ERR_SEND_QUEUE_FULL, "Send queue full"},
    {Z4_ERR_RECEIVE_TIMEOUT, "No answer within the time-out"},
    {Z4_ERR_UNKNOWN_HANDLE, "No request with this handle awaits an answer"},
    {Z4_ERR_NO_CALLBACK, "No event object"},
    {Z4_ERR_LINK_SILENT, "Link silent: no heartbeat from the other end"},
    {Z4_ERR_BAD_PACKET, "Malformed message"},
};

} // namespace

// Returns the text of the first row with this code: -109 gives "Handshake timed out", while -113
// has no row and falls through to the default. C linkage and visibility come from the declaration
// in Z4Errors.h, so that include must stay.
const char* Z4ErrorText(int code) {
    for (const ErrorEntry& e : kErrorTexts)
        if (e.code == code)
            return e.text;
    // The result is never null. A code added to Z4Error without a row in the table also ends here.
    return "Unknown error";
}
