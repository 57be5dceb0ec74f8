// Text files of the program: Windows-1251 on disk, UTF-8 inside.
//
// Reading: CR LF, a lone LF and a lone CR each end one line; a last line
// without a line end counts, a line end at the very end adds no empty line.
// Writing: CR LF after every line, the last included; the file is replaced
// atomically (a temporary file beside it, then a rename), so a failed or
// interrupted write leaves the old file whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plivona {

using Lines = std::vector<std::string>;

// The longest line the program reads back, in characters.
constexpr std::size_t kMaxLineLength = 4096;

// Splits text into lines at CR LF, LF or CR.
Lines SplitLines(std::string_view text);

// Line `index` as the program reads it back: the empty text at or past the
// end, and at most its first 4096 characters.
std::string LineAt(const Lines& lines, std::size_t index);

// The whole file's bytes, or nullopt when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Replaces `path` with `bytes` atomically.  False on any failure; the old
// file is then untouched.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// Reads a Windows-1251 text file into UTF-8 lines; nullopt when it cannot be
// opened.
std::optional<Lines> LoadLines(const std::string& path);

// The outcome of writing lines to a file.
struct SaveResult {
    enum class Status { Ok, Unencodable, WriteFailed } status = Status::Ok;
    std::size_t badLine = 0; // with Unencodable: the first line the code page cannot hold
    bool ok() const { return status == Status::Ok; }
};

// Encodes every line first (nothing is written when one cannot be held by
// the code page), then replaces the file atomically, CR LF after every line.
SaveResult SaveLines(const std::string& path, const Lines& lines);

} // namespace plivona
