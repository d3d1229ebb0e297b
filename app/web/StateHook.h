#pragma once
#include <cstdint>

class WebMainLoop;

namespace engine {
class Engine;
class SdlBackend;
}

// A read-only view of the running game for the page's tests, exported to JavaScript:
//   Module.ccall('chainfall_state', 'string') is the state now as JSON text: what the game shows
//   (tools::shownState: canvas, screen, scene, the buttons a tap reaches, and in a level its state
//   and board), and `frames` run (calls of the frame function), `painted` (frames that drew a
//   picture), `resting` (the loop waits for input or the next timed event) and `idle` (the seconds
//   it may wait then; null: until input), the `store` (every key and value) and the `ad` on screen
//   (its format or placement, or null).
//   Module.ccall('chainfall_button', 'string', ['string'], [name]) is where a tap reaches the shown
//   button of that name: {"canvas": [x, y]}, or {"error": why} when none can be tapped.
namespace webhook {

// The game the exported functions read from.
void watch(engine::Engine& engine, const engine::SdlBackend& backend, const WebMainLoop& loop);

}  // namespace webhook
