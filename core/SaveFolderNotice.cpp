/*
 * Decides at start whether the garage's notice panel shows, from a state the engine keeps as a
 * service.
 */
#include "core/SaveFolderNotice.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace kb {

SaveFolderState& saveFolder(Engine& engine) { return engine.service<SaveFolderState>(); }

void SaveFolderNotice::start() {
  // Returning here leaves noticeShown unset, so a later notice that has a panel can still appear.
  if (!Panel) return;
  SaveFolderState& state = saveFolder(engine());
  const bool show = !state.persistent && !state.noticeShown;
  if (show) state.noticeShown = true;
  Panel->SetActive(show);
}

}  // namespace kb
