#include "ProxyTestServers.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Takes the port in host byte order; 0 leaves the choice to bind.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

} // namespace

// The kernel picks the port when bind is given 0, and getsockname reads it back.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The caller owns the returned descriptor and must close it.
int connectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Each try is a full connection, closed at once, so the server sees a client that sends nothing.
// With 10000 ms and pauses of 50 ms there are at most about 200 tries.
bool waitForPort(int port, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        const int fd = connectLoopback(port);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string ProxyServerProcess::binary(Kind kind) {
    for (const char* path :
         kind == Kind::Dante
             ? std::vector<const char*>{"/usr/sbin/danted", "/usr/bin/danted"}
             : std::vector<const char*>{"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy"})
        if (std::filesystem::exists(path))
            return path;
    return {};
}

ProxyServerProcess::ProxyServerProcess(Kind kind, const std::string& user,
                                       const std::string& password) {
    const std::string program = binary(kind);
    if (program.empty() || !dir_.isValid())
        return;
    port_ = freeLoopbackPort();
    const std::string folder = dir_.path().toStdString();
    const std::string config = folder + "/proxy.conf";
    const bool root = ::geteuid() == 0;
    std::ofstream out(config);
    std::vector<std::string> arguments{program};
    // User and password enter only the TinyProxy configuration.
    if (kind == Kind::Dante) {
        out << "logoutput: " << folder << "/proxy.log\n"
            << "internal: 127.0.0.1 port = " << port_ << "\n"
            << "external: 127.0.0.1\n"
            << "socksmethod: none\nclientmethod: none\n";
        // Started as root, Dante switches to nobody for ordinary work, which is why the folder is
        // opened to all users below.
        if (root)
            out << "user.privileged: root\nuser.unprivileged: nobody\n";
        out << "client pass {\n  from: 127.0.0.1/32 to: 0.0.0.0/0\n}\n"
            << "socks pass {\n  from: 127.0.0.1/32 to: 0.0.0.0/0\n  command: connect\n}\n";
        arguments.insert(arguments.end(), {"-f", config, "-p", folder + "/pid", "-N", "1"});
    } else {
        out << "Port " << port_
            << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nAllow 127.0.0.1\n"
            << "LogLevel Critical\nPidFile \"" << folder << "/pid\"\n";
        if (!user.empty())
            out << "BasicAuth " << user << " " << password << "\n";
        // With -d TinyProxy stays in the foreground, so pid_ is the proxy itself and the
        // destructor can signal and reap it.
        arguments.insert(arguments.end(), {"-d", "-c", config});
    }
    // Closing flushes the configuration to disk before the child reads it.
    out.close();
    if (root)
        std::filesystem::permissions(folder, std::filesystem::perms::all);

    // These pointers reach into the strings of `arguments`, which must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string output = folder + "/proxy.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Comes after the open, so that stderr follows stdout into the file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // Keeps the destructor from signalling a process that was never started.
        pid_ = -1;
        return;
    }
    // On a timeout pid_ stays set, so the destructor still ends the process.
    running_ = waitForPort(port_, 10000);
}

ProxyServerProcess::~ProxyServerProcess() {
    // kill with 0 or -1 would reach a whole group of processes.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    // Allows 100 × 50 ms, about 5 seconds, for a normal exit before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

EchoServer::EchoServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, because run() uses the listener at once.
    thread_ = std::thread(&EchoServer::run, this);
}

EchoServer::~EchoServer() {
    // The listener is closed only after the join, since the thread still polls it; the 50 ms poll
    // limit lets the thread notice the flag soon.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void EchoServer::run() {
    std::vector<int> clients;
    while (!stop_) {
        // Rebuilt each round with the listener at index 0, so a client accepted now is first
        // polled in the next round.
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (int client : clients)
            fds.push_back({client, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                ::send(client, "echo:", 5, MSG_NOSIGNAL);
                clients.push_back(client);
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            char buffer[4096];
            const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            // Zero means the client ended, a negative value an error. Erasing from `clients`
            // leaves `fds` and its indexes intact.
            if (got <= 0) {
                ::close(fds[i].fd);
                std::erase(clients, fds[i].fd);
            } else {
                ::send(fds[i].fd, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
            }
        }
    }
    for (int client : clients)
        ::close(client);
}
