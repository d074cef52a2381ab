/*
 * Runs a loopback TCP server: one thread accepts connections, and one thread per connection reads
 * a single message, records it and, for a server query, sends an answer. The answer is the field
 * text turned to GBK, scrambled, compressed and framed, with the chosen fault applied on the way.
 * Callers may change fields, fault and delay while sessions run, so that state is shared under
 * stateLock_. The stop sequence raises stopping_, wakes the waiting threads, joins them and only
 * then closes the descriptors.
 */
#include "LoginSite.h"

#include <chrono>
#include <sstream>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <lzo/lzo1x.h>

#include "GbkText.h"
#include "LoginSiteProtocol.h"
#include "TextScrambler.h"

namespace {

// Limits each wait for more bytes, not the whole message, so a slow but steady client is not cut
// off.
constexpr int kReadTimeoutMs = 3000;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline yields no last part after a closing separator, so it is added here: "a|b|" gives
    // "a", "b" and "". An empty text gives no parts at all.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

std::string join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

bool sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // May take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, writing to a
        // connection the client has closed could end the process by SIGPIPE.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// `count` is the size `out` must reach, not the number of bytes to add. serve asks for the header
// first, then with the same string for header plus body.
bool receiveExactly(int socket, std::size_t count, std::string& out) {
    char buffer[4096];
    while (out.size() < count) {
        pollfd pfd{socket, POLLIN, 0};
        if (::poll(&pfd, 1, kReadTimeoutMs) != 1)
            return false;
        const ssize_t got = ::recv(socket, buffer, std::min(sizeof buffer, count - out.size()), 0);
        if (got <= 0)
            return false;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

std::string serversField(std::uint16_t tradePort, std::uint16_t pushPort) {
    return "交易站点;127.0.0.1;" + std::to_string(tradePort) + ";;none;;;;;;推送站点;127.0.0.1;" +
           std::to_string(pushPort) + ";;none;;;";
}

} // namespace

LoginSite::LoginSite(const ScramblerKeys& keys)
    : keys_(keys), fields_{serversField(0, 0),
                           "",
                           "PEER01",
                           "http://127.0.0.1/cfmmc",
                           "0",
                           "0",
                           "peer",
                           "欢迎使用",
                           "1",
                           "http://127.0.0.1/update",
                           "1",
                           "1.0.0.0;0",
                           "0",
                           "1",
                           "1",
                           "",
                           "1",
                           "0",
                           "",
                           "0",
                           "",
                           "风险提示S",
                           "风险提示T",
                           "1",
                           "0"} {}

LoginSite::~LoginSite() {
    stop();
}

bool LoginSite::start(std::uint16_t port) {
    stop();
    int pipeEnds[2];
    // The accept thread polls without a time limit; a byte in this pipe is how stop gets it out of
    // that wait.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t size = sizeof address;
    // Checked left to right, so a failed socket call skips the rest. getsockname comes last
    // because for port 0 the kernel picks the number at bind, and port_ must report that one.
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        stop();
        return false;
    }
    port_ = ntohs(address.sin_port);
    {
        // Must precede the thread: with the flag still set by stop, sleepUnlessStopped would
        // return false and queries would go unanswered.
        std::lock_guard guard(stateLock_);
        stopping_ = false;
    }
    acceptThread_ = std::thread(&LoginSite::acceptLoop, this);
    return true;
}

// A second call finds nothing to join or close. A session blocked in a read is not woken and ends
// when its poll gives up, so this can take seconds.
void LoginSite::stop() {
    {
        std::lock_guard guard(stateLock_);
        stopping_ = true;
    }
    stateChanged_.notify_all();
    if (wakeWrite_ >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &wake, 1);
    }
    // Once this thread has ended, no new session can be added, so the swap below catches them all.
    if (acceptThread_.joinable())
        acceptThread_.join();
    std::vector<std::thread> sessions;
    {
        std::lock_guard guard(stateLock_);
        sessions.swap(sessions_);
    }
    // Joined without the lock, because a session may still need stateLock_ to finish; holding it
    // here would deadlock.
    for (auto& session : sessions)
        session.join();
    for (int* fd : {&listener_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void LoginSite::setServers(std::uint16_t tradePort, std::uint16_t pushPort) {
    std::lock_guard guard(stateLock_);
    fields_[0] = serversField(tradePort, pushPort);
}

void LoginSite::setFieldCount(int count) {
    std::lock_guard guard(stateLock_);
    // One field is kept at least, because setServers writes field 0 without a check. Growing adds
    // empty fields at the end.
    fields_.resize(static_cast<std::size_t>(std::max(count, 1)));
}

void LoginSite::setField(int index, const std::string& value) {
    std::lock_guard guard(stateLock_);
    if (index >= 0 && static_cast<std::size_t>(index) < fields_.size())
        fields_[static_cast<std::size_t>(index)] = value;
}

void LoginSite::setMinimumVersion(const std::string& version, const std::string& action,
                                  const std::string& downloadType,
                                  const std::string& downloadAddress) {
    std::lock_guard guard(stateLock_);
    minimumVersion_ = version;
    refuseAction_ = action;
    downloadType_ = downloadType;
    downloadAddress_ = downloadAddress;
}

void LoginSite::setFault(Fault fault) {
    std::lock_guard guard(stateLock_);
    fault_ = fault;
}

void LoginSite::setAnswerDelayMs(int delayMs) {
    std::lock_guard guard(stateLock_);
    answerDelayMs_ = delayMs;
}

void LoginSite::setSplitAnswer(bool split) {
    std::lock_guard guard(stateLock_);
    splitAnswer_ = split;
}

std::vector<std::string> LoginSite::answerFields() const {
    std::lock_guard guard(stateLock_);
    return fields_;
}

// With a minimum of "2.0", version "1.9" gets the refusal, and so does an empty version, which
// compares as 0. An empty minimum switches the check off.
std::string LoginSite::answerText(const std::string& version) const {
    std::lock_guard guard(stateLock_);
    if (!minimumVersion_.empty() && compareVersions(version, minimumVersion_) < 0)
        return join({"FALSE", minimumVersion_, refuseAction_, downloadType_, downloadAddress_},
                    '#');
    return join(fields_, '#');
}

std::vector<LoginSite::Request> LoginSite::requests() const {
    std::lock_guard guard(stateLock_);
    return requests_;
}

std::vector<LoginSite::Request> LoginSite::reports() const {
    std::lock_guard guard(stateLock_);
    return reports_;
}

bool LoginSite::waitForReports(std::size_t count, int timeoutMs) const {
    // The condition is tested before waiting, so reports already recorded count: `count` is a
    // total, not the number still to come.
    std::unique_lock guard(stateLock_);
    return stateChanged_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                  [&] { return reports_.size() >= count; });
}

bool LoginSite::waitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock guard(stateLock_);
    return stateChanged_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                  [&] { return requests_.size() >= count; });
}

std::string LoginSite::compress(std::string_view text) {
    static const bool ready = lzo_init() == LZO_E_OK;
    if (!ready)
        return {};
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    // Input that does not compress comes out longer, so the buffer takes the worst case: 1600
    // bytes need 1600 + 100 + 67 = 1767. outLength returns the real size.
    std::string out(text.size() + text.size() / 16 + 64 + 3, '\0');
    lzo_uint outLength = out.size();
    if (lzo1x_1_compress(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                         reinterpret_cast<unsigned char*>(out.data()), &outLength,
                         work.data()) != LZO_E_OK)
        return {};
    out.resize(outLength);
    return out;
}

int LoginSite::compareVersions(const std::string& a, const std::string& b) {
    const auto left = split(a, '.');
    const auto right = split(b, '.');
    // Missing parts count as 0, so "1.2" equals "1.2.0". Comparing numbers, not text, puts "1.10"
    // above "1.9".
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const long x = i < left.size() ? std::strtol(left[i].c_str(), nullptr, 10) : 0;
        const long y = i < right.size() ? std::strtol(right[i].c_str(), nullptr, 10) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// True means the full delay has passed. Sessions notify the same condition when they record a
// message; the predicate sends such wake-ups back to waiting.
bool LoginSite::sleepUnlessStopped(int delayMs) const {
    std::unique_lock guard(stateLock_);
    return !stateChanged_.wait_for(guard, std::chrono::milliseconds(delayMs),
                                   [&] { return stopping_; });
}

void LoginSite::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Event reports may be sent as urgent data; keep that byte in the stream.
        const int inline_ = 1;
        ::setsockopt(client, SOL_SOCKET, SO_OOBINLINE, &inline_, sizeof inline_);
        // stop takes the list under the same lock. Finished threads stay in it until then, as they
        // must still be joined.
        std::lock_guard guard(stateLock_);
        sessions_.emplace_back(&LoginSite::serve, this, client);
    }
}

std::string LoginSite::answerMessage(const Request& request) const {
    const std::string version = request.fields.size() > 3 ? request.fields[3] : std::string();
    const std::string scrambled =
        TextScrambler::encode(GbkText::fromUtf8(answerText(version)), keys_);
    // Read after answerText has released the lock, since a std::mutex cannot be taken twice by one
    // thread. A fault set during the answer delay is seen here.
    Fault fault;
    {
        std::lock_guard guard(stateLock_);
        fault = fault_;
    }
    std::string body = compress(scrambled);
    // Replaced before framing, so the header fits the damaged body and the fault shows only on
    // decompression.
    if (fault == Fault::DamagedBlock)
        body = std::string(body.size() / 2, '\x7F');
    std::string message = *LoginSiteProtocol::buildMessage(LoginSiteProtocol::kServerQuery, body);
    switch (fault) {
    case Fault::AnswerShort:
    case Fault::AnswerShortAndHold:
        // Cut after framing, so the header still announces the full body: of 200 bytes, 100 are
        // sent.
        message.resize(LoginSiteProtocol::kHeaderSize + body.size() / 2);
        break;
    case Fault::WrongMagic:
        message.replace(0, 7, "QUENLOR");
        break;
    case Fault::AnswerTooLarge:
        message[9] = '\xFF';
        message[10] = '\xFF';
        break;
    case Fault::TrailingBytes:
        message += std::string(64, '\x11');
        break;
    default:
        break;
    }
    return message;
}

void LoginSite::serve(int client) {
    Request request;
    std::string& message = request.message;
    if (receiveExactly(client, LoginSiteProtocol::kHeaderSize, message)) {
        const auto header = LoginSiteProtocol::parseHeader(message);
        if (header &&
            receiveExactly(client, LoginSiteProtocol::kHeaderSize + header->bodyLength, message)) {
            request.code = header->code;
            request.text = GbkText::toUtf8(TextScrambler::decode(
                std::string_view(message).substr(LoginSiteProtocol::kHeaderSize), keys_));
            request.fields = split(request.text, '|');
            Fault fault;
            int delayMs;
            bool splitAnswer;
            {
                // Recorded before the answer goes out, so a client that has its answer can count
                // on the request being listed.
                std::lock_guard guard(stateLock_);
                (request.code == LoginSiteProtocol::kEventReport ? reports_ : requests_)
                    .push_back(request);
                fault = fault_;
                delayMs = answerDelayMs_;
                splitAnswer = splitAnswer_;
            }
            stateChanged_.notify_all();
            if (request.code == LoginSiteProtocol::kServerQuery &&
                fault != Fault::CloseWithoutAnswer && sleepUnlessStopped(delayMs)) {
                const std::string answer = answerMessage(request);
                if (!splitAnswer) {
                    sendAll(client, answer);
                } else {
                    // Header in two pieces, then the body in two: the client must gather them.
                    const std::size_t cuts[] = {
                        0, 5, LoginSiteProtocol::kHeaderSize,
                        LoginSiteProtocol::kHeaderSize + (answer.size() - 11) / 2, answer.size()};
                    // Equal neighbouring cuts make an empty piece, which is skipped. The pause
                    // makes separate arrival likely, since TCP may join pieces sent back to back.
                    for (std::size_t i = 0; i + 1 < std::size(cuts); ++i) {
                        if (cuts[i + 1] > cuts[i] &&
                            !sendAll(client, std::string_view(answer).substr(cuts[i], cuts[i + 1] -
                                                                                          cuts[i])))
                            break;
                        if (!sleepUnlessStopped(60))
                            break;
                    }
                }
                // The client has to rely on its own time-out here; stop ends the wait early.
                if (fault == Fault::AnswerShortAndHold)
                    sleepUnlessStopped(60000);
            }
        }
    }
    ::close(client);
}
