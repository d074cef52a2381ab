/*
 * Loads the certificate library, obtains its function table and creates one object through it, on
 * which the listing and the check then run. open must succeed before either call gives a result;
 * without an object both return empty defaults. Opening again first releases what was held.
 */
#include "CertificateLibrary.h"

#include <cstring>

#include "AppPaths.h"
#include "FixedText.h"
#include "GbkText.h"
#include "SecretWipe.h"

namespace {

// Zero-filled, then the GBK text bounded by the usable size (one byte less).
template <std::size_t N> void Fill(char (&buffer)[N], const QString& text) {
    // The last byte is outside the size given to write, so it stays zero and ends the text.
    std::memset(buffer, 0, N);
    FixedText::write(buffer, N - 1, text.toStdString());
}

} // namespace

CertificateLibrary::~CertificateLibrary() {
    close();
}

// The order matters: destroy is code inside the library, so the object must go before the unload.
// Clearing both pointers makes a second call harmless, as happens when the destructor follows an
// earlier close.
void CertificateLibrary::close() {
    if (object_ && class_ && class_->destroy) {
        class_->destroy(object_);
    }
    object_ = nullptr;
    class_ = nullptr;
    library_.unload();
}

CertificateLibrary::OpenResult CertificateLibrary::open(std::uint64_t window,
                                                        const QnCAHint* hint) {
    close();
    if (!library_.load(AppPaths::inProgramFolder(QString::fromLatin1(QnCA::LibraryName)))) {
        return OpenResult::LoadFailed;
    }
    const auto reg = library_.function<RegCAInterfaceFn>(QnCA::ExportName);
    if (!reg) {
        library_.unload();
        return OpenResult::ExportMissing;
    }
    class_ = reg(window);
    // The entries used later are checked here once, so listTypes and check call them without a
    // test. destroy may be absent; close tests it.
    if (!class_ || !class_->create || !class_->listTypes || !class_->check) {
        close();
        return OpenResult::ExportMissing;
    }
    object_ = class_->create(hint);
    return object_ ? OpenResult::Ok : OpenResult::LoadFailed;
}

QStringList CertificateLibrary::listTypes() {
    if (!object_) {
        return {};
    }
    char buffer[1024] = {};
    int count = 0;
    // The returned value is what finally stands in count; the loop below is bounded by it and by
    // the number of fields, so a larger count reads nothing beyond the list.
    count = class_->listTypes(object_, buffer, sizeof buffer - 1, &count);
    const QString text = QString::fromStdString(FixedText::readTrimmed(buffer, sizeof buffer));
    const QStringList fields = text.split(QLatin1Char(';'));
    QStringList types;
    for (int i = 0; i < count && i < fields.size(); ++i) {
        types << fields.at(i);
    }
    return types;
}

CertificateLibrary::CheckResult CertificateLibrary::check(int type, const QString& fundAccount,
                                                          const QString& clientName,
                                                          const QString& keyPassword) {
    if (!object_) {
        return {};
    }
    char account[101];
    char name[101];
    char password[21];
    char message[1024];
    Fill(account, fundAccount);
    Fill(name, clientName);
    // Straight into the buffer: no other copy of the password is made.
    SecretWipe::writeGbkField(password, sizeof password - 1, keyPassword);
    password[sizeof password - 1] = '\0';
    std::memset(message, 0, sizeof message);
    CheckResult outcome;
    // The lengths passed are one below each array size, leaving room for the NUL.
    outcome.result =
        class_->check(object_, type, account, 100, name, 100, password, 20, message, 1023);
    outcome.message = QString::fromStdString(FixedText::read(message, sizeof message));
    // The password buffer held a secret: nothing of it stays on the stack.
    SecretWipe::wipe(password);
    return outcome;
}
