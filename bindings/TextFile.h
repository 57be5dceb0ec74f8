// Text files of the program: Windows-1251 on disk, UTF-8 inside.
//
// Reading: CR LF, a lone LF and a lone CR each end one line; a last line
// without a line end counts, a line end at the very end adds no empty line.
// Only regular files are read (a folder, a pipe or a device is refused as a
// file that cannot be opened), and only as many lines as the program uses,
// each at most as long as the program reads it back.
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

// The bytes of the first `maxLines` lines of a regular file (their line ends
// included), each line cut to its first 4096 characters, or nullopt when it
// cannot be opened or is no regular file.  A longer line is read to its end
// but only its first 4096 characters are kept, so what is held never
// exceeds maxLines * (4096 + 2) bytes, whatever the lengths of the lines.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxLines);

// Replaces `path` with `bytes`.  False on any failure, the old file then
// whole.
//
// The new text goes into a temporary file beside the file, which is then
// renamed over it, and the folder is synced so that the new name survives a
// power loss.  The temporary file has one fixed name per file
// (".Config.pv.plivona-new"), so an interrupted save leaves at most that one
// file behind and the next save reuses it; the randomly named ones
// (".Config.pv.XXXXXX") that interrupted saves of earlier versions left are
// removed after a save.  A symbolic link is written
// through: its target is replaced, in the target's folder.  When no
// temporary file can be made there (a folder the user cannot write), an
// existing writable file is rewritten in place instead.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// Reads the first `maxLines` lines of a Windows-1251 text file into UTF-8
// lines; nullopt when it cannot be opened (see ReadFileBytes).
std::optional<Lines> LoadLines(const std::string& path, std::size_t maxLines);

// The outcome of writing lines to a file.
struct SaveResult {
    // Unencodable: a line has characters the code page cannot hold.
    // LineBreak: a line holds a line break, which would split it in two.
    enum class Status { Ok, Unencodable, LineBreak, WriteFailed } status = Status::Ok;
    std::size_t badLine = 0; // with Unencodable and LineBreak: the first such line
    bool ok() const { return status == Status::Ok; }
};

// Encodes every line first (nothing is written when one holds a line break
// or cannot be held by the code page), then replaces the file atomically,
// CR LF after every line.
SaveResult SaveLines(const std::string& path, const Lines& lines);

} // namespace plivona
