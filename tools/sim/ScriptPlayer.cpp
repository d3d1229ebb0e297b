/*
 * Replays a parsed simulator script in a running engine, a slice at a time. Each call to step()
 * either counts down the frames the last command asked for or carries out commands until one asks
 * for frames again. execute() finds the cells or button a command names and turns it into pointer
 * events, key presses, scene loads or settings. The first problem it returns is logged with its
 * script line and ends the replay for good.
 */
#include "tools/sim/ScriptPlayer.h"

#include <cmath>

#include "board/VynBoard.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "tools/sim/ScriptTargets.h"

namespace tools {

namespace {
// Waits are counted in steps at this rate, not measured: stepped 30 times a second, "wait 1" would
// last two seconds.
constexpr double frameTime = 1.0 / 60.0;
}

// Returns true while there is more to play, and false from the step that ends the replay onwards.
bool ScriptPlayer::step() {
    if (ended_) return false;
    // With framesLeft_ at 2, the next step lowers it to 1 and returns; the one after reaches 0 and
    // goes straight on to the next command.
    if (framesLeft_ > 0 && --framesLeft_ > 0) return true;
    // Commands that ask for no frames, such as a store or a swipe, run together with the one after
    // them in a single step.
    while (next_ < script_.commands.size() && framesLeft_ == 0) {
        const SimCommand& cmd = script_.commands[next_++];
        if (auto problem = execute(cmd)) {
            engine_.log().error("replay: line " + std::to_string(cmd.line) + ": " + *problem);
            ended_ = true;
            return false;
        }
    }
    // A closing wait is still played out before the replay counts as finished.
    if (framesLeft_ > 0) return true;
    engine_.log().info("replay: finished");
    ended_ = true;
    return false;
}

// Without a main camera, world x and y are taken as screen coordinates.
engine::Vec2 ScriptPlayer::onScreen(engine::Vec3 world) const {
    if (engine::Camera* camera = engine_.mainCamera()) return camera->worldToScreen(world);
    return {world.x, world.y};
}

void ScriptPlayer::pointer(engine::Input::PointerKind kind, engine::Vec2 screen) {
    using Kind = engine::Input::PointerKind;
    engine::Input& input = engine_.input();
    last_ = screen;
    if (kind == Kind::Down) input.pointerDown(screen);
    if (kind == Kind::Move) input.pointerMove(screen);
    if (kind == Kind::Up) input.pointerUp(screen);
    // Delivered after each change, so the Down and Up of a tap are handed out in turn although no
    // frame passes between them.
    input.deliverPointerEvents(engine_);
}

// As the simulator carries each line out, with the frames it runs after it left to the window.
std::optional<std::string> ScriptPlayer::execute(const SimCommand& cmd) {
    using Kind = SimCommand::Kind;
    using Pointer = engine::Input::PointerKind;
    // All cells are looked up before any event is sent, so a swipe with a bad cell fails without
    // leaving the pointer down. The numbers go in pairs: 0 0 1 0 2 0 gives three cells.
    std::vector<VynBoard*> cells;
    for (size_t i = 0; i + 1 < cmd.cells.size(); i += 2) {
        VynBoard* cell = nullptr;
        if (auto problem = cellAt(engine_, cmd.cells[i], cmd.cells[i + 1], cell)) return problem;
        cells.push_back(cell);
    }
    switch (cmd.kind) {
        // Rounds up to whole frames, so 0.01 s is 1 frame. The small subtraction keeps 0.3 s at 18
        // when division lands a hair above it.
        case Kind::Wait: framesLeft_ = static_cast<int64_t>(std::ceil(cmd.seconds / frameTime - 1e-4)); break;
        case Kind::Press: pointer(Pointer::Down, onScreen(pressPoint(*cells[0]))); break;
        case Kind::Enter: pointer(Pointer::Move, onScreen(pressPoint(*cells[0]))); break;
        case Kind::Release: pointer(Pointer::Up, last_); break;
        case Kind::Tap:
            pointer(Pointer::Down, onScreen(pressPoint(*cells[0])));
            pointer(Pointer::Up, last_);
            break;
        case Kind::Swipe:
            pointer(Pointer::Down, onScreen(pressPoint(*cells[0])));
            for (size_t i = 1; i < cells.size(); ++i) pointer(Pointer::Move, onScreen(pressPoint(*cells[i])));
            pointer(Pointer::Up, last_);
            break;
        case Kind::Touch:
            // These coordinates are already on screen, so they skip onScreen().
            pointer(cmd.touch == "down" ? Pointer::Down : cmd.touch == "move" ? Pointer::Move : Pointer::Up,
                    {static_cast<float>(cmd.x), static_cast<float>(cmd.y)});
            break;
        case Kind::Button: {
            engine::Vec2 centre;
            if (auto problem = buttonCentre(engine_, cmd.name, centre)) return problem;
            pointer(Pointer::Down, centre);
            pointer(Pointer::Up, centre);
            framesLeft_ = 1;
            break;
        }
        case Kind::Key:
            engine_.input().keyDown(engine::Key::Escape);
            framesLeft_ = 2;
            break;
        case Kind::Scene: {
            engine::SceneManager& scenes = engine_.scenes();
            // The name decides, not the index, because 0 is a valid build index.
            const bool loaded = cmd.name.empty() ? scenes.load(cmd.buildIndex) : scenes.load(cmd.name);
            if (!loaded) return "no scene " + (cmd.name.empty() ? std::to_string(cmd.buildIndex) : cmd.name);
            framesLeft_ = 2;
            break;
        }
        case Kind::Store:
            // Tests whether a number was given, not its value, so 0 is stored as a number too.
            if (cmd.intValue)
                engine_.settings().setInt(cmd.name, *cmd.intValue);
            else
                engine_.settings().setString(cmd.name, cmd.textValue);
            break;
        case Kind::Clock: engine_.wallClock().move(cmd.hours); break;
        case Kind::Focus: engine_.setForeground(cmd.name == "in"); break;
        // What only a headless run can do: the window shows the state instead.
        case Kind::Dump:
        // Passed over without ending the replay, so scripts written for headless runs still play.
        case Kind::Shot: break;
        case Kind::Restart: return "a replay in the window cannot restart the game";
    }
    return std::nullopt;
}

}  // namespace tools
