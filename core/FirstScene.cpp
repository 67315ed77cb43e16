/*
 * Passes adAppId from the services' configuration to the ads service on start.
 */
#include "core/FirstScene.h"

#include "platform/services/Services.h"

namespace kb {

void FirstScene::start() { services::ads(engine()).configure(services::config(engine()).adAppId); }

}  // namespace kb
