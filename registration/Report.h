// The registration report: what the user sees in the report window and what
// is saved to "error.pvo" after a loud registration has failed.
#pragma once

#include "bindings/BindingFields.h"
#include "bindings/BindingTable.h"
#include "bindings/TextFile.h"

#include <array>
#include <cstdint>
#include <string>

namespace plivona {

inline constexpr std::string_view kReportFileName = "error.pvo";
inline constexpr std::string_view kResultOk = "Впоряде";
inline constexpr std::string_view kResultFailed = "Глюк !!!";
// The number of report lines that are saved to the file; one more line
// follows in the window only.
constexpr std::size_t kReportFileLines = 31;

// One row: 8 blanks, the index, 7 blanks, a bar, 2 blanks, modifier "+" key,
// 2 blanks, a bar, 2 blanks, the result.
std::string AddReportRow(const std::string& index, const std::string& modifier,
                         const std::string& key, std::string_view result);

// The whole report, 32 lines, for the fields as they stand and the results
// of the last registration pass (in registration order).  `dateTime` is the
// current date and time as the program writes it; `systemVersion` the
// system's 32-bit version value.
Lines ComposeCheckReport(const BindingFields& fields, const std::array<bool, kSlotCount>& slotOk,
                         const std::string& dateTime, std::uint32_t systemVersion);

// The line the window shows last when the report file could not be written.
std::string ReportFileFailedLine();

} // namespace plivona
