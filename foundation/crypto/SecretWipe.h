#pragma once

#include <cstddef>
#include <string>

#include <QByteArray>
#include <QString>

class QLineEdit;

// Wiping of buffers that held a secret (a password typed once). The writes are never
// dropped as dead stores. Qt's texts share their buffers: wiping a text wipes the
// buffer for every holder of it, as none of them may keep the secret.
namespace SecretWipe {

void wipe(void* data, std::size_t size);
template <std::size_t N> void wipe(char (&field)[N]) {
    wipe(field, N);
}
// Each wipes the whole buffer, its spare capacity included, and leaves the text empty.
void wipe(QString& text);
void wipe(QByteArray& bytes);
void wipe(std::string& text);

// Overwrites the calling thread's stack below the caller (64 KiB of it), where the
// calls it just made left their copies of a secret (request records, packed fields) for
// as long as no later call reuses the space: for a thread that sleeps after its work.
void wipeStackBelow();

// Takes the text out of a line edit and wipes it: the edit's buffer, its undo steps
// and the text it showed. For an edit in password mode: an edit that shows its text
// keeps a copy for display that only the edit can reach.
void wipeLineEdit(QLineEdit* edit);

// The GBK bytes of a secret written straight into a fixed field (zero-filled, cut at a
// character boundary to `width` bytes), with no other copy made on the way.
void writeGbkField(char* field, std::size_t width, QStringView text);
// The same into a text of its own (the old text wiped first), built in place.
void assignGbk(std::string& into, QStringView text);

} // namespace SecretWipe
