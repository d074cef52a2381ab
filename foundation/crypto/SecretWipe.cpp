#include "SecretWipe.h"

#include <algorithm>
#include <cstring>

#include <iconv.h>
#include <string.h>

#include <QLineEdit>

namespace SecretWipe {

namespace {

// The whole allocation behind a text, the free space before and after it included.
template <typename T> void wipeAllocation(QArrayDataPointer<T>& data) {
    if (data.data() == nullptr || !data.isMutable())
        return;
    T* begin = data.data() - data.freeSpaceAtBegin();
    const auto count = data.freeSpaceAtBegin() + data.size + data.freeSpaceAtEnd();
    wipe(begin, static_cast<std::size_t>(count) * sizeof(T));
}

} // namespace

void wipe(void* data, std::size_t size) {
    if (data != nullptr && size > 0)
        explicit_bzero(data, size);
}

[[gnu::noinline]] void wipeStackBelow() {
    char below[64 * 1024];
    explicit_bzero(below, sizeof below);
}

void wipe(QString& text) {
    // Every holder of a secret's buffer lets it go: a shared buffer is wiped for all of
    // them. The static empty text is nobody's.
    wipeAllocation(text.data_ptr());
    text = QString();
}

void wipe(QByteArray& bytes) {
    wipeAllocation(bytes.data_ptr());
    bytes = QByteArray();
}

void wipe(std::string& text) {
    wipe(text.data(), text.capacity());
    text.clear();
    text.shrink_to_fit();
}

void wipeLineEdit(QLineEdit* edit) {
    if (edit == nullptr)
        return;
    // Holding the edit's own buffer while the edit lets go of it (setText also drops the
    // undo steps) leaves nothing of it behind once this holder wipes it.
    QString held = edit->text();
    edit->setText(QString());
    wipe(held);
}

void writeGbkField(char* field, std::size_t width, QStringView text) {
    std::memset(field, 0, width);
    // Plain ASCII goes over as it is, so that no converter keeps a copy of its own.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        const std::size_t length = std::min(width, static_cast<std::size_t>(text.size()));
        for (std::size_t i = 0; i < length; ++i)
            field[i] = static_cast<char>(text[static_cast<qsizetype>(i)].unicode());
        return;
    }
    char converted[256];
    std::size_t used = 0;
    const iconv_t cd = iconv_open("GBK", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16()));
    std::size_t inLeft = static_cast<std::size_t>(text.size()) * sizeof(char16_t);
    char* out = converted;
    std::size_t outLeft = sizeof converted;
    // What does not convert ends the text: a secret is never guessed at.
    iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    const std::size_t length = sizeof converted - outLeft;
    while (used < length) {
        const auto lead = static_cast<unsigned char>(converted[used]);
        const std::size_t step = lead >= 0x81 && used + 1 < length ? 2 : 1;
        if (used + step > width)
            break;
        used += step;
    }
    std::memcpy(field, converted, used);
    wipe(converted, sizeof converted);
}

void assignGbk(std::string& into, QStringView text) {
    wipe(into);
    // A GBK character takes two bytes at most.
    char field[256];
    const std::size_t width = std::min(sizeof field, static_cast<std::size_t>(text.size()) * 2);
    writeGbkField(field, width, text);
    into.assign(field, strnlen(field, width));
    wipe(field);
}

} // namespace SecretWipe
