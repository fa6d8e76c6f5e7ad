// The application's built-in text tables, one per language and region, as compiled-in key/text pairs.
#pragma once

#include <span>

struct AppStringEntry {
    const char *key;
    const char *text; // UTF-8
};

// Each table holds every application key in the same order; a prefix key ("app_", "hint_" …) has an
// empty text.
class AppStringTables {
public:
    static std::span<const AppStringEntry> deDe();
    static std::span<const AppStringEntry> enUs();
    static std::span<const AppStringEntry> esEs();
    static std::span<const AppStringEntry> idId();
    static std::span<const AppStringEntry> jaJp();
    static std::span<const AppStringEntry> msMy();
    static std::span<const AppStringEntry> ptPt();
    static std::span<const AppStringEntry> ruRu();
    static std::span<const AppStringEntry> thTh();
    static std::span<const AppStringEntry> zhCn();
    static std::span<const AppStringEntry> zhTw();
};
