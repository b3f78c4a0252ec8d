// A built program run as a process, behind the emulator that runs a
// cross-built program (MORVANE_EMULATOR, empty for a native build): what it
// prints on each stream and its exit status.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Report lines with the source line of each report masked, "[module:N]", so
// that an expected text does not change with every edit of the module.
inline std::string withoutlines(const std::string& text)
{
    return std::regex_replace(text, std::regex(R"(\[(\w+):[0-9]+\])"), "[$1:N]");
}

struct programresult {
    std::string out;
    std::string err;
    int status; // exit status, or -1 when the program did not exit normally
};

// The blank-separated words of a line: arguments written as one, none of
// them holding a blank.
inline std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> list;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        list.push_back(w);
    return list;
}

#ifndef MORVANE_EMULATOR
#define MORVANE_EMULATOR ""
#endif

// The built tool `name`.
inline std::string toolpath(const std::string& name)
{
    return std::string(MORVANE_TOOLDIR) + "/" + name;
}

// Runs program (a built one behind the emulator of a cross build, unless
// `system` says it is the machine's own) with exactly the given environment
// and arguments, in the directory cwd (the current one when empty), reading
// the file input (when one is named) as its input stream.
inline programresult runprogram(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& env = {},
                                const std::string& cwd = "", bool system = false,
                                const std::string& input = "")
{
    std::vector<std::string> argstore;
    if (!system)
        argstore = words(MORVANE_EMULATOR);
    argstore.push_back(program);
    argstore.insert(argstore.end(), args.begin(), args.end());
    std::vector<std::string> envstore = env;
    std::vector<char*> argv, envp;
    for (std::string& a : argstore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envstore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int outpipe[2], errpipe[2];
    if (pipe(outpipe) != 0 || pipe(errpipe) != 0)
        return {"", "pipe failed", -1};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outpipe[1], 1);
        dup2(errpipe[1], 2);
        close(outpipe[0]);
        close(errpipe[0]);
        close(outpipe[1]);
        close(errpipe[1]);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        if (!input.empty()) {
            int in = open(input.c_str(), O_RDONLY);
            if (in < 0 || dup2(in, 0) < 0)
                _exit(126);
            close(in);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(outpipe[1]);
    close(errpipe[1]);
    programresult r{"", "", -1};
    pollfd fds[2] = {{outpipe[0], POLLIN, 0}, {errpipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    return r;
}

// A program of ours started in the background, in cwd with its streams in
// the files out and err; killed by its id if it still runs at the end.
struct process {
    pid_t pid = -1;
    process() = default;
    process(const process&) = delete;
    process& operator=(const process&) = delete;
    ~process() { stop(SIGKILL); }

    // argv[0] is the program's path; env is all of its environment.
    void start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& cwd, const std::string& out, const std::string& err)
    {
        pid = fork();
        if (pid != 0)
            return;
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> args, envp;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& v : env)
            envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    bool running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
    // The exit status once it ends within limit; -1 when it ends by a
    // signal, or runs on.
    int wait(std::chrono::milliseconds limit)
    {
        auto until = std::chrono::steady_clock::now() + limit;
        while (pid > 0) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() > until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    // Sends sig and waits up to limit for the end (then kills it); the exit
    // status, or -1.
    int stop(int sig, std::chrono::milliseconds limit = std::chrono::seconds(3))
    {
        if (pid <= 0)
            return -1;
        kill(pid, sig);
        int status = wait(limit);
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
        return status;
    }
};
