/*
 * Runs a system proxy as a child process for the lifetime of one object. The constructor makes a
 * temporary folder, picks a port, writes the configuration, spawns the program and then probes the
 * port until a connection succeeds. A failure on the way throws nothing here but leaves running()
 * false, so callers have to check it. The destructor ends the child first and deletes the folder
 * afterwards.
 */
#include "ProxyProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* program(ProxyProcess::Kind kind) {
    return kind == ProxyProcess::Kind::Dante ? "/usr/sbin/danted" : "/usr/bin/tinyproxy";
}

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket is closed again so that the proxy can bind the same number.
uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

bool accepts(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool ProxyProcess::available(Kind kind) {
    return ::access(program(kind), X_OK) == 0;
}

ProxyProcess::ProxyProcess(Kind kind, const std::string& user, const std::string& password) {
    char pattern[] = "/tmp/z4proxyXXXXXX";
    if (!mkdtemp(pattern))
        return;
    folder_ = pattern;
    port_ = freePort();
    // As root, the configuration makes the proxy work as nobody, which also decides the folder
    // permissions set before the start.
    const bool root = ::geteuid() == 0;
    const std::string configFile = folder_ + "/proxy.conf";
    {
        // The inner scope closes the stream, and so flushes the configuration to disk, before the
        // program is started to read it.
        std::ofstream config(configFile);
        if (kind == Kind::Dante) {
            config << "logoutput: " << folder_ << "/proxy.log\n"
                   << "internal: 127.0.0.1 port = " << port_ << "\n"
                   << "external: 127.0.0.1\n"
                   << "socksmethod: none\nclientmethod: none\n";
            if (root)
                config << "user.privileged: root\nuser.unprivileged: nobody\n";
            config << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                   << "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 protocol: tcp }\n";
        } else {
            config << "Port " << port_
                   << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 8\nAllow 127.0.0.1\n"
                   << "LogFile \"" << folder_ << "/proxy.log\"\nLogLevel Warning\n";
            if (!user.empty())
                config << "BasicAuth " << user << " " << password << "\n";
            if (root)
                config << "User nobody\nGroup nogroup\n";
        }
    }
    std::vector<std::string> args =
        kind == Kind::Dante ? std::vector<std::string>{program(kind), "-f", configFile, "-N", "1"}
                            : std::vector<std::string>{program(kind), "-d", "-c", configFile};
    // The pointers lead into the strings of args, so args must stay alive and unchanged until
    // posix_spawn has returned.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = folder_ + "/proxy.out";
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Opened after stdout, which empties the file, and without O_TRUNC, so both streams end up in
    // proxy.out.
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // mkdtemp makes a folder only its owner may enter; nobody could not write the log there
    // without this.
    if (root)
        std::filesystem::permissions(folder_, std::filesystem::perms::all);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // The destructor signals only a positive pid, so a failed start must not leave a stray
        // value here.
        pid_ = -1;
        return;
    }
    // Up to 100 probes with 50 ms before each give the proxy about 5 s to start listening; after
    // that running_ stays false, though the child is still ended by the destructor.
    for (int i = 0; i < 100 && !running_; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        running_ = accepts(port_);
    }
}

ProxyProcess::~ProxyProcess() {
    // The check matters because kill with -1 would signal every process the user may signal.
    // Waiting reaps the child and ensures it no longer writes to the folder when that is removed.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (!folder_.empty())
        std::filesystem::remove_all(folder_);
}
