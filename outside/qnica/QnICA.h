#pragma once

#include <cstdint>

// The certificate library as the program binds it: "QnICA.so", loaded by full path
// from the program folder. Texts are NUL-terminated GBK; every buffer is passed
// with its usable size (one byte less than its length).
extern "C" {

// Where the library writes its progress texts: the certificate dialog's hint label.
struct QnCAHint {
    void* context;
    void (*setText)(void* context, const char* gbkText);
};

struct QnCAObject;

// The certificate class: one object per dialog or silent check.
struct QnCAClass {
    // `hint` may be null (the silent check shows nothing).
    QnCAObject* (*create)(const QnCAHint* hint);
    void (*destroy)(QnCAObject* object);
    // Operation 1: the type names separated by ';' into `buffer`; gives their number,
    // also in `count`.
    int (*listTypes)(QnCAObject* object, char* buffer, int size, int* count);
    // Operation 2: 0 refused (`message` may hold a text to show), 1 accepted, any
    // other value undecided.
    int (*check)(QnCAObject* object, int type, const char* account, int accountSize,
                 const char* clientName, int nameSize, const char* keyPassword, int passwordSize,
                 char* message, int messageSize);
};

// The one export. The library reports to `window` (a WindowHandle; 0: no window)
// with posted window messages.
using RegCAInterfaceFn = const QnCAClass* (*)(std::uint64_t window);
}

namespace QnCA {
constexpr const char* LibraryName = "QnICA.so";
constexpr const char* ExportName = "RegCAInterface";
// The key password was wrong: first parameter 2009, second 1.
constexpr unsigned MsgWrongPassword = 0xB6C;
constexpr int WrongPasswordCode = 2009;
// The certificate expires soon: first parameter 2010, second the days left.
constexpr unsigned MsgExpiry = 0xB6D;
constexpr int ExpiryCode = 2010;
} // namespace QnCA
