#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <QChar>
#include <QString>

// A password made up at random for one test, held (with the byte forms searched for)
// in a private mapping that the memory search leaves out, and masked there, so that the
// only copies the search can find are the ones the code under test made: neither the
// probe nor its search ever puts the password together in the clear. Keys are typed
// from it one character at a time.
class SecretProbe {
public:
    // `length` characters drawn from letters, digits and a few signs.
    explicit SecretProbe(int length);
    // The password another process made up, read from `fd` one byte at a time and
    // masked as it comes: a test that runs the program in a child process hands it the
    // password the broker there expects. Shorter when the stream ends first.
    SecretProbe(int length, int fd);
    ~SecretProbe();
    SecretProbe(const SecretProbe&) = delete;
    SecretProbe& operator=(const SecretProbe&) = delete;

    int length() const { return length_; }
    char at(int index) const;
    // SHA-256 of the password's bytes, in lower-case hexadecimal.
    QString sha256Hex() const;
    // MD5 of the password's bytes, in lower-case hexadecimal.
    QString md5Hex() const;

    // Where this process's readable memory still holds the password as UTF-16 or as
    // its single-byte (ASCII, so also GBK and UTF-8) form: one line per copy, naming
    // the mapping. Empty when there is none.
    std::vector<std::string> copiesInMemory() const;

    // False in a sanitizer build: its allocator keeps freed blocks unreused in a
    // quarantine and its shadow spans terabytes, so a search there says nothing about
    // the program as shipped (and takes hours).
    static bool searchMeansSomething();

private:
    bool mapRegion();
    void put(std::size_t index, unsigned char c);

    char* region_ = nullptr;
    std::size_t regionSize_ = 0;
    int length_ = 0;
};
