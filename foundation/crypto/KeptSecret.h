#pragma once

#include <cstddef>
#include <utility>

#include <QString>
#include <QStringView>

#include "SecretWipe.h"

// A secret the program needs again later (the certificate key password for the
// transfer's silent check), kept in one place: masked by a random pad, in pages locked
// in memory and left out of core dumps, so that no clear copy of it stays in the
// process between its uses.
class KeptSecret {
public:
    KeptSecret() = default;
    ~KeptSecret();
    KeptSecret(const KeptSecret&) = delete;
    KeptSecret& operator=(const KeptSecret&) = delete;

    void keep(QStringView text);
    void clear();
    bool isEmpty() const { return length_ == 0; }

    // Calls `use` with the clear text, which is wiped as soon as it returns; `use`
    // keeps no copy of it.
    template <typename Use> decltype(auto) use(Use&& use) const {
        struct Revealed {
            QString text;
            ~Revealed() { SecretWipe::wipe(text); }
        } revealed{reveal()};
        return std::forward<Use>(use)(std::as_const(revealed.text));
    }

private:
    QString reveal() const;
    void release();

    // `length_` pad characters followed by `length_` masked ones.
    char16_t* pages_ = nullptr;
    std::size_t size_ = 0;
    qsizetype length_ = 0;
};
