// How the shell's open hands a target on: started directly, given to the
// desktop's opener as a link, a web address or a local file.  Pure rules,
// free of Qt and of the system; the facts about the file are gathered by the
// caller (InspectTarget).
#pragma once

#include <string>
#include <string_view>

namespace plivona {

// What the file system says about a target, read as a path.
struct TargetFacts {
    bool exists = false;       // names something (file, folder, ...)
    bool regularFile = false;  // a regular file
    bool executable = false;   // we may execute it
    bool programImage = false; // starts like a program: ELF or "#!"
};

enum class OpenWay {
    Nothing,         // the empty target
    StartProgram,    // start it directly, no shell, no arguments
    OpenLink,        // a URL with its own scheme ("http:", "mailto:", ...)
    OpenWebAddress,  // "www.example.com": opened as WebAddressFor(target)
    OpenLocalFile,   // a document, folder or missing file, by its path
};

// Only a real program is started: a regular, executable file that is an ELF
// image or a "#!" script.  A document that merely carries the execute bit
// (usual on FAT and NTFS mounts) goes to the desktop's opener like any other.
// A name that exists is taken as a path before anything else; a missing one
// beginning with "www." is a web address.
OpenWay ChooseOpenWay(std::string_view target, const TargetFacts& facts);

// Whether a file's first bytes are those of a program: the ELF magic or "#!".
bool IsProgramImage(std::string_view firstBytes);

// The URL a schemeless web address opens as: "http://" + target.
std::string WebAddressFor(std::string_view target);

} // namespace plivona
