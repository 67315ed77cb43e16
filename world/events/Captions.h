#pragma once
// The captions of the reward panel, stored already shaped for right-to-left display (presentation
// forms in visual order): shown as they are.
namespace kb::roadevents {

inline constexpr const char* kSpeedCameraCaption = "ﺯﺎﺠﻣ ﺮﯿﻏ ﺖﻋﺮﺳ";
inline constexpr const char* kNearMissCaption = "ﯽﺸﮐ ﯽﯾﻻ";

}  // namespace kb::roadevents
