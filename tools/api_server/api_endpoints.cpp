/*
 * Hands one server to the registration function of each area in turn; the ApiServer constructor
 * calls it as its last step, when the database and the request log are already set up.
 */
#include "api_server/api_endpoints.h"

void registerApiEndpoints(ApiServer &server)
{
    registerLocaleEndpoints(server);
    registerI18nEndpoints(server);
    registerStorageEndpoints(server);
    registerCatalogueEndpoints(server);
    registerVersionEndpoints(server);
    registerUserEndpoints(server);
    registerDocumentEndpoints(server);
    registerMenuEndpoints(server);
    registerMineEndpoints(server);
    registerFeedbackEndpoints(server);
    registerSceneEndpoints(server);
    registerArtifactEndpoints(server);
    registerDataSourceEndpoints(server);
    registerFillEndpoints(server);
    registerCloudDocEndpoints(server);
    registerPictureEndpoints(server);
}
