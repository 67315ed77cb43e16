#pragma once
// The game's one palette: the colours of panels, buttons and texts, read by the scene builders
// and by every view the client draws itself (the widget drawer, the file picker, the gallery).
// Screens keep no colours of their own for these roles.
#include "platform/runtime/Math.h"

namespace kb::ui::theme {

inline constexpr Color panel{0.07f, 0.09f, 0.14f, 0.92f};       // panels and dialogs
inline constexpr Color panelLight{0.13f, 0.16f, 0.24f, 0.95f};  // rows, fields and tabs on a panel
inline constexpr Color accent{1.0f, 0.62f, 0.10f, 1.0f};        // buttons, the selected entry, a focus ring
inline constexpr Color text{0.96f, 0.97f, 1.0f, 1.0f};          // texts on a panel
inline constexpr Color muted{0.70f, 0.74f, 0.82f, 1.0f};        // secondary texts
inline constexpr Color coin{1.0f, 0.80f, 0.20f, 1.0f};
inline constexpr Color gem{0.35f, 0.85f, 1.0f, 1.0f};
inline constexpr Color green{0.20f, 0.75f, 0.40f, 1.0f};        // success, a toggle that is on
inline constexpr Color red{0.90f, 0.25f, 0.25f, 1.0f};          // refusal, danger
inline constexpr Color cover{0.0f, 0.0f, 0.0f, 0.6f};           // the dimming behind a modal

// Type sizes, reference pixels of the 1280×720 screen.
namespace type {
inline constexpr float title = 34;    // a dialog's header
inline constexpr float heading = 30;  // a panel's title, a notice
inline constexpr float body = 28;     // texts on a panel, the default of a label
inline constexpr float button = 26;   // a dialog's buttons
inline constexpr float small = 22;    // the radio's row, secondary lines
inline constexpr float caption = 20;  // labels beside switches
}  // namespace type

}  // namespace kb::ui::theme
