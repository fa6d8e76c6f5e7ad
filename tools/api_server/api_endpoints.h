// The server's endpoints, one registration function per area of the API.
#pragma once

class ApiServer;

// Registers every area below.
void registerApiEndpoints(ApiServer &server);

// GET "/api/v1/locale/list" (the document "locales" when set).
void registerLocaleEndpoints(ApiServer &server);
// GET "/api/v1/i18n/gather" (the document "err_locales" when set).
void registerI18nEndpoints(ApiServer &server);
// POST "/api/v1/oss/presigned", the storage form upload and GET of stored objects.
void registerStorageEndpoints(ApiServer &server);
// The catalogues the application caches: icons, symbols, shapes, font groups, links, the tutorial,
// classifications, areas, phone countries, device configurations and name prefixes (each the document of
// its name when set).
void registerCatalogueEndpoints(ApiServer &server);
// GET "/api/v1/version/latest" (the document "version_latest" when set).
void registerVersionEndpoints(ApiServer &server);
// Sign-in by code (the code "123456"), password, binding and reset, each issuing a token; verification
// codes; the signed-in user's profile, unread feedback count and deactivation.
void registerUserEndpoints(ApiServer &server);
// The signed-in user's cloud documents: upload (a clash of kind and name answers "NAME_REPEAT" with a
// proposed copy name), replace, remove, count, copy and rename; and their templates: create or update,
// and copies of the public gallery (the document "gallery_templates"). A full account answers
// "DOCUMENT_COUNT_LIMIT"; the limits are the documents "document_limit" and "template_limit", or
// "document_limit:<user>" and "template_limit:<user>" for one user (100 when unset).
void registerDocumentEndpoints(ApiServer &server);
