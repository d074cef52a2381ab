/*
 * Defines the result codes shared across the kit and declares the lookup of their texts.
 */
#pragma once

// Result codes of the kit; every failure is negative. Z4ErrorText gives the
// text that IConnectionInterface.ErrorText shows.
enum Z4Error : int {
    Z4_OK = 0,
    // Negative failures let one int carry two meanings: SendPacket returns either a handle above 0
    // or one of these codes.
    Z4_ERR_GENERAL = -1,
    Z4_ERR_NO_INTERFACE = -2,
    Z4_ERR_INVALID_ARGUMENT = -3,
    Z4_ERR_NOT_CONFIGURED = -101,
    Z4_ERR_HOST_NOT_FOUND = -102,
    Z4_ERR_CONNECT_REFUSED = -103,
    Z4_ERR_CONNECT_TIMEOUT = -104,
    Z4_ERR_NETWORK = -105,
    Z4_ERR_HANDSHAKE_REFUSED = -106,
    Z4_ERR_HANDSHAKE_PASSWORD = -107,
    Z4_ERR_HANDSHAKE_SAFE_LEVEL = -108,
    Z4_ERR_HANDSHAKE_TIMEOUT = -109,
    Z4_ERR_PROTOCOL = -110,
    Z4_ERR_SAFE_LEVEL_UNKNOWN = -111,
    // Stands apart from the other refusals, -106 to -108, so a range test on those would miss it.
    Z4_ERR_HANDSHAKE_LOGIN = -112,
    Z4_ERR_CERT_FILE = -120,
    Z4_ERR_CERT_PASSWORD = -121,
    Z4_ERR_TLS_HANDSHAKE = -122,
    Z4_ERR_SERVER_NOT_TRUSTED = -123,
    Z4_ERR_PROXY_UNREACHABLE = -130,
    Z4_ERR_PROXY_REFUSED = -131,
    Z4_ERR_PROXY_AUTH = -132,
    Z4_ERR_PROXY_PROTOCOL = -133,
    Z4_ERR_LINK_DOWN = -140,
    Z4_ERR_BUSY = -141,
    Z4_ERR_SEND_QUEUE_FULL = -142,
    Z4_ERR_RECEIVE_TIMEOUT = -143,
    Z4_ERR_UNKNOWN_HANDLE = -144,
    Z4_ERR_NO_CALLBACK = -145,
    Z4_ERR_LINK_SILENT = -146,
    Z4_ERR_BAD_PACKET = -150,
};

// C linkage keeps the exported name unmangled.
extern "C" __attribute__((visibility("default"))) const char* Z4ErrorText(int code);
