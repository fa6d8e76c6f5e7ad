// Which API origin the application talks to: the development override, the stored hosts, the race
// between the production hosts, and the rule that only https (or http on loopback) counts as a host.
#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class NetHost {
public:
    // The production origins (build settings), global first, mainland-China second.
    static QString globalHost();
    static QString regionalHost();
    static constexpr const char *developmentVariable = "TAGWELL_API";
    static constexpr const char *probePath = "/api/v1/locale/list";
    static constexpr int probeLimitMs = 5000;

    // The origin ("scheme://host[:port]") of an https address, or of an http address on 127.0.0.1, ::1
    // or localhost; none for anything else, so plain http to other hosts and malformed text never count.
    static std::optional<QString> acceptedHost(const QString &text);
    // "scheme://host[:port]" of an address, empty when it has no host.
    static QString originOf(const QUrl &url);
    // Whether a token issued by `tokenOrigin` may go to `origin`: the same origin, or both of the product's
    // own hosts (the race and the host picker move between them within one session).
    static bool sharesSession(const QString &tokenOrigin, const QString &origin);
    // TAGWELL_API when it names an accepted host.
    static std::optional<QString> developmentHost();
    // Why TAGWELL_API cannot be used, when it is set to something that is not an accepted host; a program
    // that meets it stops, since falling back would send a developer's requests to another host.
    static std::optional<QString> developmentHostRefusal();
    // Exit status of a program stopped by that refusal.
    static constexpr int refusedHostExit = 2;

    // Probes the candidates one after the other and stores the fastest that answers a non-empty locale
    // list within the limit as the raced host; skipped when a custom or development host is set.
    static QFuture<void> check(const QStringList &candidates = {globalHost(), regionalHost()},
                               int limitMs = probeLimitMs);
};
