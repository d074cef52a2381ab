#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CodecKeys.h"

// The login site of the test peer: answers the server query 1860 with a
// scrambled, LZO1X-compressed answer that points at given trade and push ports,
// records the event reports 1861, and plays the faults a test asks for.
// Listens on loopback only; every connection is served on its own thread.
class LoginSite {
public:
    enum class Fault {
        None,
        AnswerShort,        // the header announces the whole body, half of it comes, then the end
        WrongMagic,         // a well-formed answer under another magic
        CloseWithoutAnswer, // the request is read, the connection closed
        AnswerTooLarge,     // the header announces more than any buffer holds
        TrailingBytes,      // bytes follow the announced body
        DamagedBlock,       // the body is no valid compressed block
        AnswerShortAndHold, // half the answer, then silence with the connection kept open
    };

    struct Request {
        std::uint16_t code = 0;
        std::string message;             // as received: header and body
        std::string text;                // the body descrambled, UTF-8
        std::vector<std::string> fields; // the text split at '|'
    };

    explicit LoginSite(const ScramblerKeys& keys = CodecDefaults::scrambler);
    ~LoginSite();
    LoginSite(const LoginSite&) = delete;
    LoginSite& operator=(const LoginSite&) = delete;

    // Port 0 takes a free one. False when it cannot listen.
    bool start(std::uint16_t port = 0);
    void stop();
    std::uint16_t port() const { return port_; }

    // Where the answer sends the client: both servers on 127.0.0.1.
    void setServers(std::uint16_t tradePort, std::uint16_t pushPort);
    // The number of '#' fields of the answer (16 to 25 make sense).
    void setFieldCount(int count);
    // Replaces one field of the answer (UTF-8).
    void setField(int index, const std::string& value);
    // Clients of a lower version are refused ("0") or offered the update ("1").
    void setMinimumVersion(const std::string& version, const std::string& action,
                           const std::string& downloadType = "1",
                           const std::string& downloadAddress = {});
    void setFault(Fault fault);
    // Wait before answering, and send the answer in several pieces.
    void setAnswerDelayMs(int delayMs);
    void setSplitAnswer(bool split);

    // The '#' fields of the servers-and-settings answer as it stands.
    std::vector<std::string> answerFields() const;
    // The answer text before scrambling for a client of `version`.
    std::string answerText(const std::string& version) const;

    std::vector<Request> requests() const;
    std::vector<Request> reports() const;
    // Waits until that many event reports have come; false after the time-out.
    bool waitForReports(std::size_t count, int timeoutMs) const;
    bool waitForRequests(std::size_t count, int timeoutMs) const;

    static std::string compress(std::string_view text);
    // Dotted version numbers compared part by part as numbers.
    static int compareVersions(const std::string& a, const std::string& b);

private:
    void acceptLoop();
    void serve(int client);
    bool sleepUnlessStopped(int delayMs) const;
    std::string answerMessage(const Request& request) const;

    const ScramblerKeys keys_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread acceptThread_;

    mutable std::mutex stateLock_; // guards everything below
    mutable std::condition_variable stateChanged_;
    bool stopping_ = false;
    std::vector<std::thread> sessions_;
    std::vector<std::string> fields_;
    std::string minimumVersion_;
    std::string refuseAction_;
    std::string downloadType_;
    std::string downloadAddress_;
    Fault fault_ = Fault::None;
    int answerDelayMs_ = 0;
    bool splitAnswer_ = false;
    std::vector<Request> requests_;
    std::vector<Request> reports_;
};
