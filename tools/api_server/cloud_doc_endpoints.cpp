#include "api_server/api_endpoints.h"
#include "api_server/document_store.h"

namespace {

using namespace api_documents;

// One page of the user's documents, newest first for "DESC": those whose name holds "kw", whose extension is
// one of the repeated "extension" values (whatever the letter case) and whose "type" is the one asked;
// a filter not sent lets every document through.
ApiReply queryDocuments(ApiServer &api, const ApiRequest &request)
{
    const QString keyword = request.query.queryItemValue(QStringLiteral("kw"), QUrl::FullyDecoded);
    const QStringList extensions = request.query.allQueryItemValues(QStringLiteral("extension"), QUrl::FullyDecoded);
    const bool byExtension = request.query.hasQueryItem(QStringLiteral("extension"));
    const QString type = request.query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded);
    std::vector<Json> matching;
    for (const Json &stored : storedList(api, ownListName("documents", request.userId))) {
        if (!keyword.isEmpty() && !docText(stored, "name").contains(keyword, Qt::CaseInsensitive))
            continue;
        if (byExtension && !extensions.contains(docText(stored, "extension"), Qt::CaseInsensitive))
            continue;
        if (!type.isEmpty() && docText(stored, "type") != type)
            continue;
        matching.push_back(stored);
    }
    return pageReply(request, std::move(matching));
}

} // namespace

void registerCloudDocEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/document/query"), queryDocuments, ApiServer::Access::user);
}
