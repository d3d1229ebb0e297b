#include "tools/record/PlayRecorder.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "board/VynPanelTracker.h"
#include "board/VynPieceTracker.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/WallClock.h"

namespace tools {

namespace {

// Waits are written to the microsecond, rounded down: the simulator runs frames until at least
// that much time has passed, which is then exactly the recorded number of frames.
std::string seconds(int64_t frames) {
    const int64_t micro = frames * 1000000 / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(micro / 1000000),
                  static_cast<long long>(micro % 1000000));
    return text;
}

}  // namespace

bool PlayRecorder::start(engine::Engine& engine, const std::filesystem::path& file, uint64_t seed, int scene,
                         const std::vector<std::pair<int, std::filesystem::path>>& levelAt, std::string& why) {
    out_.open(file, std::ios::trunc);
    if (!out_) {
        why = "cannot write " + file.string();
        return false;
    }
    engine_ = &engine;
    file_ = file;
    // The wall clock follows the game's own time from here, as the simulator's does.
    const auto now = engine.wallClock().now();
    engine.wallClock().startAt(now);
    out_ << "# chainfall " << CHAINFALL_VERSION << " recording\n"
         << "# seed " << seed << " size " << engine.screenLayout().windowWidth << "x" << engine.screenLayout().windowHeight << " clock "
         << engine::WallClock::toIso(now) << "\n";
    for (const auto& [level, path] : levelAt) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        out_ << "# level-at " << level << ' ' << (ec ? path : absolute).string() << '\n';
    }
    if (const auto* store = dynamic_cast<const engine::MappedSettingsStore*>(&engine.settings()))
        for (const auto& [key, value] : store->values()) {
            out_ << "store " << key << ' ';
            if (const int* number = std::get_if<int>(&value))
                out_ << *number << '\n';
            else
                out_ << nlohmann::json(std::get<std::string>(value)).dump() << '\n';
        }
    out_ << "scene " << scene << '\n';
    // The scene is built at the end of this frame and starts in the next: the two frames the
    // simulator's scene line runs.
    written_ = frame_ + 2;
    mode_ = Mode::None;
    held_.clear();
    engine.scenes().beforeNextBuild = [&engine, seed](int) { engine.random().setSeed(seed); };
    engine.scenes().load(scene);
    engine.input().onPointerEvent = [this](engine::Input::PointerKind kind, engine::Vec2 at, engine::GameObject* target) {
        pointer(kind, at, target);
    };
    engine.input().onKey = [this](engine::Key k) { key(k); };
    // The window left and come back to: a replay shows the same app-open ads.
    focusListener_ = engine.addForegroundListener([this](bool foreground) { add(foreground ? "focus in" : "focus out"); });
    return true;
}

bool PlayRecorder::stop() {
    if (!recording()) return true;
    flushHeld();
    if (frame_ > written_) out_ << "wait " << seconds(frame_ - written_) << '\n';
    out_ << "dump\n";
    out_.close();
    engine_->input().onPointerEvent = nullptr;
    engine_->input().onKey = nullptr;
    engine_->removeForegroundListener(focusListener_);
    // A write refused on the way (every line is flushed) or at the close leaves the stream failed.
    return !out_.fail();
}

std::optional<std::pair<int, int>> PlayRecorder::cellOf(engine::GameObject* target) {
    if (!target) return std::nullopt;
    if (auto* piece = target->getComponent<VynPieceTracker>()) return std::pair{piece->x(), piece->y()};
    if (auto* panel = target->getComponent<VynPanelTracker>()) return std::pair{panel->x(), panel->y()};
    return std::nullopt;
}

std::string PlayRecorder::pixel(engine::Vec2 at) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f %.2f", at.x, at.y);
    return text;
}

void PlayRecorder::pointer(engine::Input::PointerKind kind, engine::Vec2 at, engine::GameObject* target) {
    using Kind = engine::Input::PointerKind;
    const auto cell = cellOf(target);
    const std::string touch = pixel(at);
    switch (kind) {
        case Kind::Down:
            flushHeld();
            if (cell) {
                mode_ = Mode::Cells;
                cell_ = cell;
                add("press " + std::to_string(cell->first) + " " + std::to_string(cell->second));
            } else if (target && (target->getComponent<engine::Button>() || target->getComponent<engine::Toggle>())) {
                // A tap on a button reads best by the button's name, if it ends on the same button.
                mode_ = Mode::Button;
                button_ = target->handle();
                buttonName_ = target->name();
                add("touch down " + touch);
            } else {
                mode_ = Mode::Touch;
                add("touch down " + touch);
            }
            break;
        case Kind::Move:
            if (mode_ == Mode::Cells) {
                if (cell && cell != cell_) add("enter " + std::to_string(cell->first) + " " + std::to_string(cell->second));
                else if (!cell) add("touch move " + touch);
                cell_ = cell;
            } else if (mode_ == Mode::Button && target != button_.lock().get()) {
                mode_ = Mode::Touch;
                flushHeld();
                add("touch move " + touch);
            } else if (mode_ != Mode::None) {
                add("touch move " + touch);
            }
            break;
        case Kind::Up:
            if (mode_ == Mode::Cells) {
                add(cell_ ? "release" : "touch up " + touch);
            } else if (mode_ == Mode::Button && target == button_.lock().get()) {
                held_.clear();
                add("button " + buttonName_);
            } else {
                add("touch up " + touch);
            }
            flushHeld();
            mode_ = Mode::None;
            break;
    }
}

void PlayRecorder::key(engine::Key k) {
    if (k != engine::Key::Escape) return;
    flushHeld();
    add("key escape");
}

void PlayRecorder::add(std::string text) {
    Line line{frame_, std::move(text)};
    if (mode_ == Mode::Button)
        held_.push_back(std::move(line));
    else
        write(line);
}

void PlayRecorder::flushHeld() {
    for (const Line& line : held_) write(line);
    held_.clear();
}

void PlayRecorder::write(const Line& line) {
    if (line.frame > written_) {
        out_ << "wait " << seconds(line.frame - written_) << '\n';
        written_ = line.frame;
    }
    out_ << line.text << '\n';
    out_.flush();
    // The simulator runs frames of its own after these lines: one after a button's tap, two after
    // a key (the frame that hears it and the next).
    if (line.text.starts_with("button ")) written_ += 1;
    if (line.text.starts_with("key ")) written_ += 2;
}

}  // namespace tools
