#include "core/FirstScene.h"

#include "platform/services/Services.h"

namespace kb {

void FirstScene::start() { services::ads().configure(services::config().adAppId); }

}  // namespace kb
