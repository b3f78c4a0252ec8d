// An X server of a test's own, on a display number it picks itself.
#pragma once

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xserver {

using clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(20);

// Whether an X server answers on display n, through the file socket or
// the abstract one (which leaves no file behind).
inline bool displayanswers(int n)
{
    std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    for (bool abstract : {false, true}) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
        socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size()
                                               + (abstract ? 1 : 0));
        bool answered = connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
        close(fd);
        if (answered)
            return true;
    }
    return false;
}

// A display number nobody uses: one of our own range, away from the low
// numbers other programs start their servers on.
inline int freedisplay()
{
    // Each call starts further on, so that a number just given up is not
    // taken again at once.
    static int calls = 0;
    int first = calls++ * 13;
    for (int i = 0; i < 400; ++i) {
        int n = 100 + (getpid() + (first + i) * 7) % 800;
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
        if (access(lock.c_str(), F_OK) != 0 && access(sock.c_str(), F_OK) != 0
            && !displayanswers(n))
            return n;
    }
    return -1;
}

// An Xvfb of our own. It writes its display number to -displayfd once it
// accepts clients, so there is no fixed wait. Without -noreset it would reset
// whenever its last client leaves, and SDL's probe of the display is one.
struct xvfb {
    pid_t pid = -1;
    std::string display;
    std::string failure;

    // screen: the screen's WIDTHxHEIGHTxDEPTH.
    explicit xvfb(const char* screen = "640x480x24")
    {
        // Another server may take the number chosen before this one starts.
        for (int attempt = 0; attempt < 5 && display.empty(); ++attempt) {
            failure.clear();
            launch(screen);
            if (failure == "Xvfb is not installed")
                break;
        }
    }
    void launch(const char* screen)
    {
        int n = freedisplay();
        if (n < 0) {
            failure = "no free display number";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            failure = "no pipe";
            return;
        }
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            FILE* null = std::freopen("/dev/null", "w", stderr);
            (void)null;
            std::string fd = std::to_string(fds[1]);
            std::string name = ":" + std::to_string(n);
            execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                   screen, "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            failure = "cannot fork";
            close(fds[0]);
            return;
        }
        std::string number;
        pollfd p = {fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        int status = 0;
        if (number.empty() || waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                failure = "Xvfb is not installed";
            else
                failure = "Xvfb did not start on display :" + std::to_string(n);
            stop();
            return;
        }
        // The number may come a little before the server takes clients.
        for (auto end = clock::now() + patience; clock::now() < end;
             std::this_thread::sleep_for(std::chrono::milliseconds(5)))
            if (displayanswers(n)) {
                display = ":" + number;
                return;
            }
        failure = "Xvfb on display :" + std::to_string(n) + " never took a client";
        stop();
    }
    ~xvfb() { stop(); }
    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
};

} // namespace xserver
