// The application's version: the text requests send, error-log entries carry and the update check compares.
#pragma once

namespace AppVersion {
inline constexpr const char *text = "1.5.1";
}
