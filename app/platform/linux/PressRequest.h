// The sending side of `plivona --press ID`: hands the press of binding `id`
// to the copy of the program that owns its name on the session bus
// (UserCopy.h) and tells how it went.  Starts nothing: the bus is asked not
// to start a service for the name, and an answer is waited for 800 ms at
// most.  Needs a QCoreApplication.
#pragma once

#include "app/CommandLine.h"

namespace plivona {

PressOutcome SendPress(int id);

} // namespace plivona
