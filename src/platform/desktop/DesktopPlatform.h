#pragma once
// The desktop platform's two ways of running a scene, chosen by the game executable:
//   RunDesktop     a window (GLFW, OpenGL 3.3 core) with mouse and keyboard input and sound on
//                  the default OpenAL device; runs until the window closes, the game quits or
//                  options.Frames frames have run. With a screenshot file (options.ScreenshotFile,
//                  or the QUORLET_WINDOW_SCREENSHOT environment variable, since the command
//                  line's --screenshot asks for the offscreen run) it also writes the last
//                  frame drawn to that PNG; the window test uses this.
//   RunScreenshot  no window and no X server: renders options.Frames frames (SettleFrames
//                  when not given) offscreen through EGL at options.Width x options.Height on
//                  the fixed frame time, writes the last one to options.ScreenshotFile, exits.
//                  With an input script (options.InputScript) the run is the headless one
//                  (the script's commands, its length unless options.Frames says), and its
//                  last frame is drawn.
// Both return the process exit code: 0 on success, 1 when the run could not start or the
// image could not be written (the reason is logged).

#include "engine/runtime/RunOptions.h"

namespace platform::desktop
{

// Frames a screenshot renders when not told: two seconds at 60 fps, long enough for the demo
// scene's and a board's entrance animations to settle.
inline constexpr int SettleFrames = 120;

int RunDesktop(const engine::RunOptions& options, const engine::SceneFactory& scene);
int RunScreenshot(const engine::RunOptions& options, const engine::SceneFactory& scene);

// Where the window writes its last frame, or empty for nowhere.
std::filesystem::path WindowScreenshotFile(const engine::RunOptions& options);

// The message printed when there is no display to open a window on.
const char* NoDisplayMessage();

} // namespace platform::desktop
