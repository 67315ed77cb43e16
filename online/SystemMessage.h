#pragma once
// The server's message and the update notice. When its scene starts it shows the notice once for
// each build (the notice key is the build's version text, kept in Prefs) and downloads the
// message list, showing the last message once per device (its identifier is the key). An empty or
// malformed list, an absurdly long one, or an identifier spelled like a stored key of the game or
// too long to keep, shows nothing; the notice never waits for the network.
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class SystemMessage : public Component {
 public:
  GameObject* _updatePnl = nullptr;         // the notice shown once per build
  std::string _version;                     // the build's notice key (a version label)
  GameObject* _systemMessagepnl = nullptr;  // the server-message panel
  ui::Text* _systemMessage = nullptr;       // its text
  std::string GItems;                       // the downloaded list as it came (entries "ANY#TEXT#ID:")
  std::vector<std::string> GSplit;          // the fields of the last entry
  std::string co;                           // the last entry's text
  std::string cp;                           // the last entry's identifier

  void start() override;  // starts getDataGC, then updateCheck
  void updateCheck();     // the once-per-build notice
  void splitGdata();      // shows the last entry of GItems if it is new here

  static constexpr const char* MessagePath = "/velkaro/system/message.php";

 private:
  Routine getDataGC();
};

}  // namespace kb
