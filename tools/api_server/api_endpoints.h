// The server's endpoints, one registration function per area of the API.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>

class ApiServer;
struct ApiRequest;
struct ApiReply;

// Registers every area below.
void registerApiEndpoints(ApiServer &server);

// GET "/api/v1/locale/list" (the document "locales" when set).
void registerLocaleEndpoints(ApiServer &server);
// GET "/api/v1/i18n/gather" (the document "err_locales" when set).
void registerI18nEndpoints(ApiServer &server);
// POST "/api/v1/oss/presigned" (signed in), the storage form upload (once per ticket, within 15 minutes,
// while the sign-in that asked for the ticket lasts) and GET of stored objects.
void registerStorageEndpoints(ApiServer &server);
// The file of an object this server stored, found by the public address it gave for it; empty for any other
// address, which is never fetched nor opened as a path.
QString storedObjectFile(const ApiServer &server, const QString &address);
// GET "/pictures/<name>.svg": the server's own drawings of banners, template covers and the avatar.
void registerPictureEndpoints(ApiServer &server);
// The address of one of those drawings ("banner_templates").
QString pictureAddress(const ApiServer &server, const QString &name);
// A banner's title and line in a language the application asks in ("ja_JP"), English in any other; the
// address of its drawing with those words.
struct BannerWords {
    QString title;
    QString line;
};
BannerWords bannerWords(const QString &banner, const QString &locale);
QString bannerAddress(const ApiServer &server, const QString &banner, const QString &locale);
// The catalogues the application caches: icons, symbols, shapes, font groups, links, the tutorial,
// classifications, areas, phone countries, device configurations and name prefixes (each the document of
// its name when set).
void registerCatalogueEndpoints(ApiServer &server);
// GET "/api/v1/version/latest" (the document "version_latest" when set).
void registerVersionEndpoints(ApiServer &server);
// Sign-in by code, password, binding and reset, each issuing a token (an unknown account is created and
// marked new); verification codes, a fresh one per account and purpose, written to the log, each taken
// once, only for its account and purpose and only within ApiServer::kCodeLifetimeMs; the first password;
// QR-code tickets (generate, check, and the phone app's confirm and an expiry); the signed-in user's
// profile, unread feedback count and deactivation (which ends every session of the account).
void registerUserEndpoints(ApiServer &server);
// The state behind those endpoints, for tests: the last code sent for a purpose ("LOGIN_VERIFY_CODE" ...)
// and account; a QR ticket confirmed for a user (false when the ticket or user is unknown) or expired.
QString sentCodeKey(const QString &purpose, const QString &userId);
std::optional<QString> sentCode(const ApiServer &api, const QString &purpose, const QString &userId);
// Whether a code is the one an account and purpose accept now (the code sent, or the server's development
// code); the document holding a user's password digest.
bool codeAccepted(const ApiServer &api, const QString &purpose, const QString &userId, const QString &code);
// The refusal of a code check: a pause while the account or address made too many wrong attempts, else a
// wrong code (counted); none when the code is right, which it then takes.
std::optional<ApiReply> checkCode(ApiServer &api, const ApiRequest &request, const QString &purpose,
                                  const QString &userId, const QString &code);
// The answer during such a pause, naming it.
ApiReply tooManyAttempts(qint64 pauseMs);
// Account names and other names the server keeps in memory are held to this length in UTF-8; the refusal of
// a longer one.
constexpr qsizetype kIdentifierBytes = 256;
std::optional<ApiReply> identifierRefusal(std::initializer_list<QString> identifiers);
QString passwordKey(const QString &userId);
bool confirmQrTicket(ApiServer &api, const QString &ticket, const QString &userId);
bool expireQrTicket(ApiServer &api, const QString &ticket);
// The signed-in user's cloud documents: upload (a clash of kind and name answers "NAME_REPEAT" with a
// proposed copy name), replace, remove, count (of documents and templates together), copy and rename; and their templates: create or update
// (stamping "ctime" and "utime"), a page of them by keyword, remove, and copies of the public gallery (the document "gallery_templates"). A full account answers
// "DOCUMENT_COUNT_LIMIT"; the limits are the documents "document_limit" and "template_limit", or
// "document_limit:<user>" and "template_limit:<user>" for one user (100 when unset).
void registerDocumentEndpoints(ApiServer &server);
// The home page's banners (GET "/api/v1/banner/show", the document "banners" when set, else two drawings in
// the language of "x-locale"; only for the position "HOME") and the rename of a template's title (POST "/api/v1/template/update-describe").
void registerMenuEndpoints(ApiServer &server);
// The account dialogs: the account settings (bound phone and e-mail, password set, bound services; the
// document "user_setting:<user>" adds to them), the check of a code sent to the bound address, binding a
// phone number or e-mail address, and the help questions by "x-locale" (the document "issues:<locale>").
void registerMineEndpoints(ApiServer &server);
// Feedback threads, newest first, under the document "feedback:<user>": submission, pages of them by "pn"
// and "ps", the user's replies (POST "/api/v1/chat/modify") and removal.
void registerFeedbackEndpoints(ApiServer &server);
// A support reply (no sender) to one of a user's threads, which raises the user's unread count; false when
// the thread is unknown. The user's thread ids, newest first.
bool addSupportReply(ApiServer &api, const QString &userId, const QString &threadId, const QString &content,
                     const QStringList &links = {});
QStringList feedbackThreadIds(const ApiServer &api, const QString &userId);
// The document holding a user's unread feedback reply count.
QString chatUnreadKey(const QString &userId);
// The public template gallery: GET "/api/v1/template/query" pages the document "gallery_templates" by
// "classifications", "kw", "customized" and "feature"; POST "/api/v1/template/publish" adds or replaces a
// public template there, for a user whose rights list the publishing path and only their own templates (403
// otherwise); the classification tree, the feature tags and a specification's consumable; the label documents
// of the built-in sample templates, which their "link" names.
void registerSceneEndpoints(ApiServer &server);
// The public gallery's templates: the document "gallery_templates", else the built-in samples.
nlohmann::ordered_json galleryTemplates(const ApiServer &api);
// The signed-in user's artifacts (own materials): the list by "type", create or update ("id"), and removal by
// "ids" answering true; kept as the document "artifacts:<user>", newest first.
void registerArtifactEndpoints(ApiServer &server);
// Data documents: the signed-in user's documents by name, registering a database connection (never its
// password) and its name check, and the rows of an uploaded sheet (POST "/api/v1/goods/read-excel").
void registerDataSourceEndpoints(ApiServer &server);
// The fill pane: the feature template by "feature" (the document "feature_template:<feature>", null when
// unset) and the goods match of a scanned code (the document "goods": a list of {"code", "fields"} whose
// fields named among the asked "variables" are answered; "goods_quota" gives "leave_times" and
// "threshold_type").
void registerFillEndpoints(ApiServer &server);
// The cloud document lists: GET "/api/v1/document/query" pages the user's documents by "kw", the repeated
// "extension" (any letter case) and "type", newest first for "orderdirection" "DESC".
void registerCloudDocEndpoints(ApiServer &server);
