#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "DynamicLibrary.h"
#include "QnICA.h"

// The certificate library bound for one dialog or one silent check: loaded by its
// full path from the program folder, one certificate object, both released when this
// goes.
class CertificateLibrary {
public:
    enum class OpenResult { Ok, LoadFailed, ExportMissing };
    struct CheckResult {
        int result = 0; // 0 refused, 1 accepted, other undecided
        QString message;
    };

    CertificateLibrary() = default;
    ~CertificateLibrary();
    CertificateLibrary(const CertificateLibrary&) = delete;
    CertificateLibrary& operator=(const CertificateLibrary&) = delete;

    // `window` receives the library's reports (0: none); `hint`, when given, its
    // progress texts.
    OpenResult open(std::uint64_t window, const QnCAHint* hint);
    bool isOpen() const { return object_ != nullptr; }

    // The type names of operation 1 (the ';' fields of the trimmed buffer).
    QStringList listTypes();
    // Operation 2 with zero-filled buffers of 101, 101, 21 and 1024 bytes.
    CheckResult check(int type, const QString& fundAccount, const QString& clientName,
                      const QString& keyPassword);

private:
    void close();

    DynamicLibrary library_;
    const QnCAClass* class_ = nullptr;
    QnCAObject* object_ = nullptr;
};
