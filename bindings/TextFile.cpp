#include "bindings/TextFile.h"

#include "bindings/Cp1251.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plivona {

Lines SplitLines(std::string_view text)
{
    Lines lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string LineAt(const Lines& lines, std::size_t index)
{
    if (index >= lines.size())
        return {};
    return Cp1251::left(lines[index], kMaxLineLength);
}

namespace {

// Where the first CR or LF at or after `from` stands, or `size`.
std::size_t LineEnd(const char* data, std::size_t from, std::size_t size)
{
    const auto* cr = static_cast<const char*>(std::memchr(data + from, '\r', size - from));
    const std::size_t crAt = cr ? static_cast<std::size_t>(cr - data) : size;
    const auto* lf = static_cast<const char*>(std::memchr(data + from, '\n', crAt - from));
    return lf ? static_cast<std::size_t>(lf - data) : crAt;
}

// Collects the bytes of the first `maxLines` lines, each cut to its first
// kMaxLineLength bytes (one byte, one character of the code page) with its
// line end kept; the rest of a longer line is passed over without being
// held.  A LF right after the CR that ends the last wanted line still
// belongs to it.
class LineLimiter {
public:
    explicit LineLimiter(std::size_t maxLines) : m_maxLines(maxLines) {}

    // Whether the wanted lines are all in.
    bool done() const { return m_done; }

    void append(const char* data, std::size_t size)
    {
        std::size_t i = 0;
        while (i < size && !m_done) {
            const char c = data[i];
            const bool lineEnd = c == '\r' || c == '\n';
            if (c == '\n' && m_afterCr) {
                m_bytes += c; // the LF of a CR LF, whose CR ended the line
                m_afterCr = false;
                ++i;
            } else if (m_lines == m_maxLines) {
                m_done = true;
            } else if (lineEnd) {
                m_bytes += c;
                m_afterCr = c == '\r';
                ++m_lines;
                m_lineLength = 0;
                ++i;
            } else if (m_lineLength < kMaxLineLength) {
                m_bytes += c;
                m_afterCr = false;
                ++m_lineLength;
                ++i;
            } else {
                i = LineEnd(data, i, size); // the rest of a long line
            }
        }
        // A last wanted line that ends in LF needs nothing more.
        if (m_lines == m_maxLines && !m_afterCr)
            m_done = true;
    }

    std::string take() { return std::move(m_bytes); }

private:
    std::size_t m_maxLines;
    std::size_t m_lines = 0;
    std::size_t m_lineLength = 0;
    bool m_afterCr = false;
    bool m_done = false;
    std::string m_bytes;
};

#ifdef _WIN32
// A file name of the program's own (UTF-8) as Windows names files; empty when
// it is no valid UTF-8.
std::wstring WideName(const std::string& path)
{
    if (path.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                      static_cast<int>(path.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), n);
    return wide;
}
#endif

#ifndef _WIN32
// The folder part of `path` with its slash ("" for a bare name).
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links from `path` to the file they name, which need not
// exist yet.  False for a loop of links.
bool ResolveLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            return false;
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + link;
    }
    return false;
}

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename in `folder` durable.  Some file systems cannot sync a
// folder; the rename has happened all the same, so this cannot fail a save.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Removes the temporary files that saves of earlier versions left behind
// when interrupted: ".Config.pv." and six letters or digits (mkstemp's
// names), regular files only.
void RemoveOldTemporaries(const std::string& folder, const std::string& base)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const std::string prefix = "." + base + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view tail = name.substr(prefix.size());
        if (!std::all_of(tail.begin(), tail.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            }))
            continue;
        const std::string path = folder + std::string(name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Rewrites an existing regular file in place: the new bytes over the old,
// cut to their length, synced.  Used only where no temporary file can be
// made beside it.
bool WriteInPlace(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok)
        ok = WriteAll(fd, bytes);
    if (ok)
        ok = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

// Opens the temporary file `tmp` for this save alone: created when missing,
// a leftover of an interrupted save reused.  A lock keeps two copies of the
// program from writing into it at once; one that finds the file renamed
// away meanwhile opens the name again.  -1 when it cannot be made.
int OpenTemporary(const std::string& tmp)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                              0600);
        if (fd < 0)
            return -1;
        struct stat held {}, named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(tmp.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
        if (!S_ISREG(held.st_mode) && held.st_mode != 0)
            return -1;
    }
    return -1;
}
#endif

} // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxLines)
{
    LineLimiter limiter(maxLines);
    std::array<char, 65536> buffer;
#ifdef _WIN32
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    while (!limiter.done()) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto n = in.gcount();
        if (n <= 0)
            break;
        limiter.append(buffer.data(), static_cast<std::size_t>(n));
    }
    if (in.bad())
        return std::nullopt;
#else
    // Opened without waiting, so that a pipe cannot hold start-up; anything
    // but a regular file is refused before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    bool ok = true;
    while (!limiter.done()) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        limiter.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
#endif
    return limiter.take();
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes)
{
#ifdef _WIN32
    // The new text goes to a temporary file beside the file, reaches the disk
    // (FlushFileBuffers) and only then replaces the file: after a power loss
    // the file holds either its old text or the whole new one, never an
    // empty one.
    const std::wstring file = WideName(path);
    const std::wstring tmp = file + L".tmp";
    if (file.empty())
        return false;
    const HANDLE handle = CreateFileW(tmp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        ok = WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    if (ok)
        ok = FlushFileBuffers(handle) != 0;
    if (!CloseHandle(handle))
        ok = false;
    if (ok)
        ok = MoveFileExW(tmp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok)
        DeleteFileW(tmp.c_str());
    return ok;
#else
    std::string target;
    if (!ResolveLinks(path, target))
        return false;
    // The temporary file stands in the target's folder, so the rename is
    // atomic.
    const std::string folder = FolderOf(target);
    const std::string tmp = folder + "." + target.substr(folder.size()) + ".plivona-new";
    const int fd = OpenTemporary(tmp);
    if (fd < 0)
        return WriteInPlace(target, bytes);
    bool ok = ::ftruncate(fd, 0) == 0 && WriteAll(fd, bytes);
    // A new temporary file is 0600: keep the old file's mode, or give a new
    // file the usual one.
    if (ok) {
        struct stat old {};
        mode_t mode;
        if (::stat(target.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ok = ::fchmod(fd, mode) == 0;
    }
    if (ok)
        ok = ::fsync(fd) == 0;
    if (ok)
        ok = std::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(tmp.c_str());
    // Closing drops the lock, after the rename or the removal.
    if (::close(fd) != 0)
        ok = false;
    if (ok) {
        SyncFolder(folder);
        RemoveOldTemporaries(folder, target.substr(folder.size()));
    }
    return ok;
#endif
}

std::optional<Lines> LoadLines(const std::string& path, std::size_t maxLines)
{
    const auto bytes = ReadFileBytes(path, maxLines);
    if (!bytes)
        return std::nullopt;
    return SplitLines(Cp1251::decode(*bytes));
}

SaveResult SaveLines(const std::string& path, const Lines& lines)
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line break inside a value would split it into two lines of the
        // file and shift every line after it.
        if (lines[i].find_first_of("\r\n") != std::string::npos)
            return {SaveResult::Status::LineBreak, i};
        const auto encoded = Cp1251::encode(lines[i]);
        if (!encoded)
            return {SaveResult::Status::Unencodable, i};
        bytes += *encoded;
        bytes += "\r\n";
    }
    if (!WriteFileAtomic(path, bytes))
        return {SaveResult::Status::WriteFailed, 0};
    return {};
}

} // namespace plivona
