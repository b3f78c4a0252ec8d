// How tests start the programs the build made: as shell commands with the
// program's path quoted (a checkout path may hold blanks), and behind the
// emulator that runs a cross-built program (MORVANE_EMULATOR, empty for a
// native build).
#pragma once

#include "testdir.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#ifndef MORVANE_EMULATOR
#define MORVANE_EMULATOR ""
#endif

inline std::string shellquote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// The emulator's command words, none for a native build.
inline std::vector<std::string> emulatorwords()
{
    std::vector<std::string> words;
    std::istringstream in(MORVANE_EMULATOR);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The start of a shell command that runs the built tool `name`.
inline std::string toolcommand(const std::string& name)
{
    std::string cmd;
    for (const std::string& w : emulatorwords())
        cmd += shellquote(w) + " ";
    return cmd + shellquote(std::string(MORVANE_TOOLDIR) + "/" + name);
}

struct toolresult {
    int status; // exit status, or -1 when the command did not exit normally
    std::string out, err;
};

// Runs a shell command with its output and error streams caught in files of
// dir, and gives back what each held.
inline toolresult runcommand(const testdir& dir, const std::string& command)
{
    std::string full = command + " >" + shellquote(dir.file("out.txt")) + " 2>" +
                       shellquote(dir.file("err.txt"));
    int rc = std::system(full.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir.file("out.txt")), slurp(dir.file("err.txt"))};
}
