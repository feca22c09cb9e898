#pragma once
// The browser platform: runs a scene in the page's canvas.
//
// WebGL2 through the shared GL renderer, mouse and touch into the engine's pointer events,
// the escape key (the phone's back key), OpenAL over Web Audio (resumed by the first touch or
// click), and the persistent data folder on IndexedDB, loaded before the scene is built and
// copied back after every write. The browser drives the frames; a hidden page pauses them.

#include "engine/runtime/RunOptions.h"

namespace platform::web
{

// Where the shipped assets are preloaded and the data folder is mounted in the browser.
inline constexpr const char* AssetsFolder = "/assets";
inline constexpr const char* DataFolder = "/data";

// The browser asks for less motion (the player's prefers-reduced-motion setting).
bool PrefersReducedMotion();

// A new version of the game has been fetched and waits for the next start: the game says so in
// a tip, once, at a calm moment (the page calls it through Module.quorletUpdateReady, which the
// game offers once it has started).
void UpdateReady();

// Does not return while the page is open; the return type matches the other platforms'.
int RunWeb(const engine::RunOptions& options, const engine::SceneFactory& scene);

} // namespace platform::web
