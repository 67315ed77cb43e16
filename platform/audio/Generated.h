#pragma once
// Sounds made in code, so the game has clicks, coins and hums without bought assets. All are
// mono at 44100 Hz, peak at most 0.6, and deterministic (the noise comes from a fixed seed).
// Loopable clips hold whole cycles of every partial, so a looping source wraps without a click;
// one-way clips start and end at silence.
#include "platform/audio/Clip.h"

namespace kb::audio {

// [SECTION] loopable
ClipPtr makeEngineHum(double seconds = 1.0, double baseHz = 55.0);  // idle hum; vary the source's pitch with rpm
ClipPtr makeSiren(double seconds = 2.0);                             // police wail, one rise and fall per clip
ClipPtr makeHorn(double seconds = 0.5);                              // two-tone car horn, hold by looping

// [SECTION] one-way
ClipPtr makeClick();    // 25 ms tick for buttons
ClipPtr makeShutter();  // 160 ms camera shutter, two clacks
ClipPtr makeCoin();     // 400 ms two-note chime for a purchase
ClipPtr makeFail();     // 420 ms falling buzz for a refused action
ClipPtr makeWhoosh();   // 500 ms air swell for panels opening and closing

}  // namespace kb::audio
