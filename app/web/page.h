#pragma once
// The calls between the game and its page (app/web/js/library_page.js): what the page knows (its address's
// options, the safe area, the store it read) and what only the page can do (open a tab, write the database, play
// sound, show a notice).
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" {
// A string the page made with malloc; takePageString frees it.
char* bs_page_options();    // the address's query, "?autoplay&seed=3" or ""
char* bs_store_snapshot();  // {"values": {...}, "lines": [...]}: the keys, and what the store said on opening
void bs_store_put(const char* key, int32_t value);
void bs_store_flush();      // commits what is still pending before the page hides
// The player's controls (app/web/page/controls.js): {"text": the record or null, "lines": [...], "name": "..."}, and
// the whole text written back.
char* bs_controls_snapshot();
void bs_controls_put(const char* text);
void bs_open_page(const char* address);
void bs_audio_resume(int on);  // sound on (the page is shown and touched) or off (hidden)
int bs_audio_sample_rate();    // 0 when the page has no Web Audio
void bs_autoplay_line(const char* line);
void bs_autoplay_done(int allWon);
// The canvas's size in CSS pixels, the device's pixel ratio and the safe area's insets in CSS pixels.
void bs_canvas_metrics(double* cssWidth, double* cssHeight, double* ratio, double* insets /* top right bottom left */);
void bs_set_canvas_size(int width, int height);
int bs_turn_notice_shown();  // 1 while the page asks to turn the phone (held upright)
// The page's clock (milliseconds since the navigation began) at a moment the benchmarks time, the first time it
// comes: window.beamstrike.moments["first frame MainMenu"], ["autoplay started"], ["autoplay done"].
void bs_moment(const char* name);
// Calls `callback(data)` in a task of its own as soon as the page has done what is due.
void bs_soon(void (*callback)(void*), void* data);
// A buzz of `onMs`, and when `againMs` > 0 a pause of `offMs` and another (app/web/js/library_senses.js).
void bs_vibrate(int onMs, int offMs, int againMs);
// The screen kept awake (a Screen Wake Lock) while `on`, let go when not.
void bs_keep_awake(int on);
// The phone's turn in degrees since the last call (x right, y up) into out[0..1]; 0 when it did not turn. The page
// reads the phone's turning only once gyro aim is `wanted`.
int bs_gyro_take(double* out, int wanted);
// Keeps a replay in the page's database under `name` ("runs/mission07-....bsreplay", "bests/mission07.bsreplay").
void bs_replay_put(const char* name, const char* bytes, std::size_t size);
}

namespace bs::web {

inline std::string takePageString(char* text) {
  std::string s = text ? text : "";
  free(text);
  return s;
}

}  // namespace bs::web
