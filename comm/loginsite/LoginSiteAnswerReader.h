#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Gathers one answer of the login site from however many reads it arrives in.
// The answer counts only when the body its header announces is complete; bytes
// past that body are not taken, and nothing is kept beyond one protocol buffer.
class LoginSiteAnswerReader {
public:
    enum class State {
        Waiting,    // header or body still incomplete
        Complete,   // body() holds the announced body
        WrongMagic, // not an answer of the protocol; further bytes are ignored
        TooLarge,   // the announced body cannot fit the buffer
    };

    // Takes the bytes of one read; returns the state after them.
    State feed(std::string_view bytes);
    State state() const { return state_; }
    // The announced body, once Complete.
    std::string_view body() const;
    // True while bytes of an answer have arrived but not all of them.
    bool started() const { return state_ == State::Waiting && !received_.empty(); }
    void reset();

private:
    std::string received_;
    std::size_t expected_ = 0; // header plus body, once the header is in
    State state_ = State::Waiting;
};
