// One package of a page stream: the loopback framing's package, with the stream's own flag meanings.
#pragma once

#include "framing/kesql_socket_package.h"

#include <vector>

class OsprySocketPackage : public KesqlSocketPackage {
public:
    // More packages of this page follow.
    static constexpr quint32 kFlagMore = KesqlSocketPackage::kFlagMore;
    // The page's last package, another page follows.
    static constexpr quint32 kFlagPageEnd = KesqlSocketPackage::kFlagMoreMessages;
    // The last package of the last page.
    static constexpr quint32 kFlagStreamEnd = KesqlSocketPackage::kFlagLast;

    OsprySocketPackage() = default;
    explicit OsprySocketPackage(KesqlSocketPackage package) : KesqlSocketPackage(std::move(package)) {}

    // A page cut into packages numbered from 1; an empty page gives none.
    static std::vector<OsprySocketPackage> createPackages(const QByteArray &page, bool isLastPage);
};
