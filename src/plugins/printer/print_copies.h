// The most copies one print job carries, whichever road it takes: the print library takes its copies in sixteen
// bits, as the printers' commands do, and one more would wrap to none.
#pragma once

namespace PrintCopies {
inline constexpr int most = 65535;
} // namespace PrintCopies
