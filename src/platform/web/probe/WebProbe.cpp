// A one-file program that proves the web build end to end without the game: WebGL2 clear
// colours chosen by swipes, the pointer path, the data folder and the test hook. The browser
// tests run against it when the game itself is not part of the build.

#include "../WebLoop.h"
#include "../WebStorage.h"
#include "../WebTestHook.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace {

using platform::web::WebPointerSample;

// Follows one pointer from press to release and turns a long enough drag into a swipe, which picks
// the background colour. The frame callback and the scene reporter read the same fields, so a
// swipe shows up both on screen and in the report.
struct Probe {
    double dpi = 96;
    bool down = false;
    int id = -1;
    float startX = 0;
    float startY = 0;
    float colour[3] = {0.15f, 0.25f, 0.4f};
    int swipes = 0;
    std::string lastDirection = "none";

    void Pointer(const WebPointerSample& s)
    {
        auto& hook = platform::web::WebTestHook::Instance();
        // A second finger pressed while the first is held fails this test and is then dropped by
        // the id check below, so it cannot move the start point.
        if (s.phase == WebPointerSample::Phase::Down && !down) {
            down = true;
            id = s.id;
            startX = s.x;
            startY = s.y;
            hook.Log("pointer.down", {{"id", s.id}, {"x", s.x}, {"y", s.y}, {"touch", s.touch}});
            return;
        }
        if (s.id != id || !down) {
            return;
        }
        if (s.phase == WebPointerSample::Phase::Up) {
            hook.Log("pointer.up", {{"id", s.id}, {"x", s.x}, {"y", s.y}, {"touch", s.touch}});
            down = false;
            float dx = s.x - startX;
            float dy = s.y - startY;
            // Distance divided by dots per inch gives inches, times 2.54 gives centimetres. At 96
            // dpi a 40-pixel drag is about 1.06 cm and counts; 30 pixels is about 0.79 cm and is
            // treated as a tap.
            double cm = std::hypot(dx, dy) / dpi * 2.54;
            if (cm < 1.0) {
                return;
            }
            // The longer axis wins and a tie goes to the vertical one; y grows downwards. For
            // example dx = 100, dy = -40 gives "Right" and the colour (0.8, 0.3, 0.4).
            std::string direction = std::fabs(dx) > std::fabs(dy) ? (dx > 0 ? "Right" : "Left") : (dy > 0 ? "Down" : "Up");
            lastDirection = direction;
            ++swipes;
            colour[0] = direction == "Right" ? 0.8f : 0.2f;
            colour[1] = direction == "Up" ? 0.8f : 0.3f;
            colour[2] = direction == "Left" ? 0.8f : 0.4f;
            hook.Log("gesture", {{"kind", "swipe"}, {"direction", direction}, {"touch", s.touch}});
        } else if (s.phase == WebPointerSample::Phase::Cancel) {
            // A cancelled press ends without a swipe or a log entry, leaving the next press free
            // to start.
            down = false;
        }
    }
};

// At namespace scope, so the callbacks in main reach it without capturing anything.
Probe probe;

} // namespace

int main()
{
    platform::web::WebLoopCallbacks callbacks;
    callbacks.start = [](platform::web::WebCanvas& canvas) {
        probe.dpi = canvas.Dpi();
        // The lambda reads the probe each time a report is requested, so the values are those of
        // that moment, not of the start.
        platform::web::WebTestHook::Instance().SetSceneReporter([]() {
            return nlohmann::json{{"program", "probe"},
                                  {"swipes", probe.swipes},
                                  {"lastSwipe", probe.lastDirection},
                                  {"clearColor", {probe.colour[0], probe.colour[1], probe.colour[2]}}};
        });
        return true;
    };
    callbacks.resized = [](const platform::web::WebCanvas& canvas) {
        // Read again on resize, since the swipe threshold depends on it.
        probe.dpi = canvas.Dpi();
        glViewport(0, 0, canvas.Width(), canvas.Height());
    };
    callbacks.pointer = [](const WebPointerSample& s) { probe.Pointer(s); };
    callbacks.frame = [](double) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // glClear obeys the scissor box, so the test must be off for the background to fill the
        // whole canvas.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(probe.colour[0], probe.colour[1], probe.colour[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A 3 x 3 board of tiles, so a screenshot shows more than one colour.
        glEnable(GL_SCISSOR_TEST);
        // On an 800 x 600 viewport a tile is 120 wide and tile centres are 180 apart, so the board
        // spans 480 and its left edge is at x = 160. The scissor origin is at the bottom left, so
        // row 0 is the lowest.
        int side = std::min(viewport[2], viewport[3]) / 5;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                glScissor(viewport[2] / 2 + (column - 1) * side * 3 / 2 - side / 2,
                          viewport[3] / 2 + (row - 1) * side * 3 / 2 - side / 2, side, side);
                // Gives 0.5, 0.65 or 0.8, repeating along the diagonals, so tiles that share an
                // edge differ.
                float shade = 0.5f + 0.15f * static_cast<float>((row + column) % 3);
                glClearColor(shade, shade * 0.9f, 0.3f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        glDisable(GL_SCISSOR_TEST);
    };
    platform::web::WebLoop::Run(callbacks);
}
