#include "online/SystemMessage.h"

#include "core/StoredKeys.h"
#include "online/ServerLists.h"
#include "platform/log/Log.h"
#include "platform/net/WebClient.h"
#include "platform/runtime/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/text/PersianText.h"

namespace kb {

namespace {
constexpr std::size_t kLongestMessage = 4096;  // bytes of UTF-8, some two thousand letters
}  // namespace

void SystemMessage::start() {
  StartCoroutine("getDataGC", getDataGC());
  updateCheck();
}

void SystemMessage::updateCheck() {
  const auto key = keys::buildNoticeKey(_version);
  if (!key) return;  // a build without a version text (or a key-like one) has no notice
  if (Prefs::GetInt(*key) == 0) {
    if (_updatePnl) _updatePnl->SetActive(true);
    Prefs::SetInt(*key, 1);
  }
}

Routine SystemMessage::getDataGC() {
  auto request = net::web(engine()).get(MessagePath);
  co_await request;
  GItems = request->ok() ? request->body() : std::string();
  splitGdata();
}

void SystemMessage::splitGdata() {
  const online::MessageLookup found = online::readLastMessage(GItems);
  if (found.fault == online::MessageFault::TooLong)
    log::line("server message: the list has more than " + std::to_string(online::kMostEntries) +
              " entries; no message is shown");
  if (found.fault == online::MessageFault::LongName)
    log::line("server message: the last identifier is longer than " + std::to_string(keys::kLongestDataKey) +
              " bytes; the message is not shown or kept");
  const auto& message = found.message;
  if (!message || message->text.size() > kLongestMessage) return;  // no panel shows a book
  co = message->text;
  cp = message->identifier;
  GSplit = {std::string(), co, cp};
  const auto key = keys::messageKey(cp);
  if (!key) return;  // an identifier spelled like a key of the game would overwrite it
  if (SecurePrefs::GetInt(*key) != 1) {
    SecurePrefs::SetInt(*key, 1);
    if (_systemMessagepnl) _systemMessagepnl->SetActive(true);
    if (_systemMessage) {
      _systemMessage->text = text::shape(co);
      _systemMessage->alreadyShaped = true;
    }
  }
}

}  // namespace kb
