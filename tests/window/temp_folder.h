#pragma once
// A folder of a test's own, and the bytes of a file in it (POSIX: the tests that use it write
// records and pictures through the system's own calls).

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// A new folder under /tmp, named after `kind`, removed with all it holds when the test ends.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& kind = "record") {
        std::string name = "/tmp/simulationsfeld-" + kind + "-XXXXXX";
        path = mkdtemp(name.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

/// The bytes of the file at `path`, empty when there is none.
inline std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
