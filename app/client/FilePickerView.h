#pragma once
// The in-game file picker drawn over the game while a request is open: the folder's path as the
// title, a ".." row to the parent folder, the sub-folders and then the matching files, and a
// cancel button. A click on a folder enters it, on a file picks it.
#include <functional>

#include "platform/services/FilePicker.h"

struct ImDrawList;

namespace kb::client {

class Fonts;

// Draws the picker in the current ImGui frame. What the player clicked is not done at once but
// returned, for the frame loop to run between frames (it reaches game code). Esc cancels.
std::function<void()> drawFilePicker(services::InGameFilePicker& picker, const Fonts& fonts, float width, float height,
                                     bool escape);

}  // namespace kb::client
