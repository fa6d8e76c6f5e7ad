#include "bospry/ospry_socket_package.h"

std::vector<OsprySocketPackage> OsprySocketPackage::createPackages(const QByteArray &page, bool isLastPage)
{
    std::vector<OsprySocketPackage> packages;
    for (KesqlSocketPackage &package : KesqlSocketPackage::create(page, isLastPage ? kFlagStreamEnd : kFlagPageEnd))
        packages.emplace_back(std::move(package));
    return packages;
}
