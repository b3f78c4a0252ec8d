// A fresh directory per test under the system's temporary directory,
// removed with everything in it when the test ends.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct testdir {
    std::filesystem::path path;
    testdir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "morvane-XXXXXX").string();
        path = mkdtemp(templ.data());
    }
    ~testdir() { std::filesystem::remove_all(path); }
    testdir(const testdir&) = delete;
    testdir& operator=(const testdir&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        return write(name, std::string(bytes.begin(), bytes.end()));
    }
};

// The whole of a file's bytes (empty when it cannot be read).
inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
