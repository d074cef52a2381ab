#include "QnICA.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <dlfcn.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <openssl/evp.h>

#include "GbkText.h"
#include "IniFile.h"
#include "WindowMessages.h"

// The stand-in's certificate store is "QnICA.ini" beside the library:
//   [Types]   List = the type names, separated by ';'
//   [<fund account>]
//     Type          position of the certificate's type in the list
//     Name          the client name it was issued to
//     KeyDigest     SHA-256 (hexadecimal) of the private-key password
//     ExpiresInDays days left; 30 or fewer are reported, below 0 it has expired
//     Result        "undecided" makes every check of the account undecided
// A check refuses with a text for an unknown account, another type or holder and an
// expired certificate; a wrong key password is reported by message 0xB6C with an
// empty text.
namespace {

constexpr int kExpiryNoticeDays = 30;

std::atomic<std::uint64_t> reportWindow{0};

QString StoreFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&StoreFile), &info) == 0 || !info.dli_fname) {
        return QString();
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname))
        .absoluteDir()
        .filePath(QStringLiteral("QnICA.ini"));
}

QString FromGbk(const char* text, int size) {
    return QString::fromStdString(
        GbkText::toUtf8(std::string(text, strnlen(text, static_cast<std::size_t>(size)))));
}

// Copies the GBK form of `text`, cut to `size` bytes, and the NUL.
void CopyOut(char* buffer, int size, const QString& text) {
    if (!buffer || size <= 0) {
        return;
    }
    const std::string gbk = GbkText::fromUtf8(text.toStdString());
    const std::size_t length = std::min(gbk.size(), static_cast<std::size_t>(size));
    std::memcpy(buffer, gbk.data(), length);
    buffer[length] = '\0';
}

struct Hint {
    QnCAHint target{};
    bool present = false;
    void Show(const QString& text) const {
        if (present && target.setText) {
            target.setText(target.context, GbkText::fromUtf8(text.toStdString()).c_str());
        }
    }
};

// Hexadecimal SHA-256 of the key password, computed where no copy of the password
// outlives the call (the digest context is cleansed when freed).
QByteArray KeyDigest(const char* password, std::size_t length) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(password, length, digest, &size, EVP_sha256(), nullptr) != 1) {
        return QByteArray();
    }
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(size)).toHex();
}

void Post(unsigned message, int first, int second) {
    if (const std::uint64_t window = reportWindow.load()) {
        WindowMessages::post(window, message, first, second);
    }
}

} // namespace

struct QnCAObject {
    Hint hint;
    IniFile store{StoreFile()};
};

namespace {

QnCAObject* Create(const QnCAHint* hint) {
    auto* object = new QnCAObject;
    if (hint) {
        object->hint.target = *hint;
        object->hint.present = true;
    }
    return object;
}

void Destroy(QnCAObject* object) {
    delete object;
}

QStringList Types(const IniFile& store) {
    return store.readString(QStringLiteral("Types"), QStringLiteral("List"))
        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

int ListTypes(QnCAObject* object, char* buffer, int size, int* count) {
    const QStringList types = object ? Types(object->store) : QStringList();
    CopyOut(buffer, size, types.join(QLatin1Char(';')));
    if (count) {
        *count = static_cast<int>(types.size());
    }
    return static_cast<int>(types.size());
}

int Check(QnCAObject* object, int type, const char* account, int accountSize,
          const char* clientName, int nameSize, const char* keyPassword, int passwordSize,
          char* message, int messageSize) {
    if (!object || !account || !clientName || !keyPassword) {
        return 2;
    }
    const IniFile& store = object->store;
    const QString section = FromGbk(account, accountSize).trimmed();
    object->hint.Show(QStringLiteral("正在验证数字证书..."));
    const auto refuse = [&](const QString& text) {
        CopyOut(message, messageSize, text);
        return 0;
    };
    if (section.isEmpty() || !store.sectionExists(section)) {
        return refuse(QStringLiteral("未找到该帐号的数字证书！"));
    }
    if (store.readString(section, QStringLiteral("Result")) == QLatin1String("undecided")) {
        return 2;
    }
    if (store.readInteger(section, QStringLiteral("Type"), 0) != type) {
        return refuse(QStringLiteral("所选证书类型中没有该帐号的数字证书！"));
    }
    if (store.readString(section, QStringLiteral("Name")) != FromGbk(clientName, nameSize)) {
        return refuse(QStringLiteral("数字证书持有人与客户姓名不符！"));
    }
    const QByteArray digest =
        KeyDigest(keyPassword, strnlen(keyPassword, static_cast<std::size_t>(passwordSize)));
    if (digest != store.readString(section, QStringLiteral("KeyDigest")).toLatin1().toLower()) {
        Post(QnCA::MsgWrongPassword, QnCA::WrongPasswordCode, 1);
        return refuse(QString());
    }
    const int days = store.readInteger(section, QStringLiteral("ExpiresInDays"), 365);
    if (days < 0) {
        return refuse(QStringLiteral("数字证书已过期！"));
    }
    if (days <= kExpiryNoticeDays) {
        Post(QnCA::MsgExpiry, QnCA::ExpiryCode, days);
    }
    object->hint.Show(QStringLiteral("数字证书验证通过"));
    return 1;
}

const QnCAClass kClass{&Create, &Destroy, &ListTypes, &Check};

} // namespace

extern "C" __attribute__((visibility("default"))) const QnCAClass*
RegCAInterface(std::uint64_t window) {
    reportWindow.store(window);
    return &kClass;
}
