// A windowed program has no console of its own: started from a command
// prompt with nothing redirected, its answers to --version and --help would
// go nowhere.
#pragma once

namespace plivona::win32 {

// Sends standard output to the console of the program that started this
// one, when standard output leads nowhere and there is such a console.
void UseParentConsole();

} // namespace plivona::win32
