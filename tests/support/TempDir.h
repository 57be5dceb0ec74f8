// A fresh folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#ifndef _WIN32
#include <stdlib.h>
#endif

namespace plivona::test {

// Owns one folder from construction to destruction. Copying is deleted, which also rules out
// moving, because two owners would remove the same folder.
class TempDir {
public:
    TempDir()
    {
#ifdef _WIN32
        // No mkdtemp: try fresh random names until one can be made.
        std::random_device seed;
        std::mt19937 random(seed());
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            m_path = base / ("plivona-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(m_path, error))
                break;
        }
#else
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "plivona-XXXXXX").string();
        m_path = mkdtemp(tmpl.data());
#endif
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the text is handed over
        // before the call returns; binary mode keeps line breaks as given.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        // A file that cannot be opened reads as empty text.
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace plivona::test
