/*
 * Plays the game without a window: it owns an engine and a headless backend, carries out script
 * commands as presses, frames and settings changes, and reports the state as JSON. A command that
 * cannot be carried out gives a message, and the run ends there. Restarting replaces the engine
 * and the backend, so the screen layout, wall clock, scene settings and in-memory store are kept
 * in members and applied to the new engine. Dumps remember how far the log and the sounds were
 * reported, so one dump does not repeat what the last one held.
 */
#include "tools/sim/Simulator.h"

#include "tools/sim/ScriptTargets.h"

#include <cmath>

#include "presentation/VynAudioPlayer.h"
#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "kinds/boosters/Booster.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceTracker.h"
#include "content/KindCatalog.h"
#include "content/LevelScene.h"
#include "progression/UIManager.h"
#include "services/LocalNotifications.h"
#include "services/LocalPlatform.h"
#include "engine/DataFolder.h"
#include "rules/VynWinningConditions.h"
#include "services/AdmobController.h"
#include "services/LocalAdNetwork.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/backend/sdl/Renderer.h"

namespace tools {

namespace {
constexpr int levelBuildIndex = 1;

const char* gravityName(VynGravity gravity) {
    switch (gravity) {
        case VynGravity::UP: return "UP";
        case VynGravity::DOWN: return "DOWN";
        case VynGravity::LEFT: return "LEFT";
        case VynGravity::RIGHT: return "RIGHT";
    }
    return "?";
}

const char* stateName(VynGameState state) {
    switch (state) {
        case VynGameState::GamePending: return "GamePending";
        case VynGameState::GameActive: return "GameActive";
        case VynGameState::GameFinalizing: return "GameFinalizing";
        case VynGameState::GameOver: return "GameOver";
    }
    return "?";
}
}  // namespace

Simulator::Simulator(uint64_t seed, std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {
    startEngine(seed);
}

// Used at construction and again by restart, after which pointers into the old engine are dead.
// The layout, wall clock start and store mode are read from members, so they must be set before
// this runs to reach the new engine.
void Simulator::startEngine(uint64_t seed) {
    // The backend was built on the engine, so it is destroyed first.
    backend_.reset();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    backend_ = std::make_unique<engine::HeadlessBackend>(*engine_);
    engine_->random().setSeed(seed);
    engine_->setScreenLayout(screen_);
    engine_->wallClock().startAt(wallStart_);
    // With a data folder the settings live in a file there. Otherwise the store a restart kept is
    // handed over, and on a first start the engine's own is left in place.
    if (!dataFolder_.empty())
        engine_->setSettings(std::make_unique<engine::FileSettingsStore>(dataFolder_ / "settings.json", engine_->log()));
    else if (keptStore_)
        engine_->setSettings(std::move(keptStore_));
    services::LocalPlatform{engine::shippedFolder("config"), dataFolder_, storeMode_, false}.install(*engine_);
    // Dumps count time from here; load moves this point to the start of play.
    startTime_ = engine_->clock().time();
    // Both index into the new engine's log and sounds, so positions from the old engine would skip
    // entries.
    logSeen_ = soundsSeen_ = 0;
}

// Kept for the next engine start and, when a store already exists, changed in it at once.
void Simulator::setStoreMode(services::LocalStoreMode mode) {
    storeMode_ = mode;
    if (services::LocalStore::instance) services::LocalStore::instance->settings.mode = mode;
}

// Repeats on a fresh engine the registrations made through useGameScenes and load, since those
// made on the old engine went with it.
void Simulator::registerScenes() {
    if (gameScenes_) content::registerGameScenes(engine_->scenes(), *gameScenes_);
    // A level file played alone takes build index 1 before the campaign's.
    if (levelFile_)
        content::registerLevelFile(engine_->scenes(), *levelFile_, levelFile_->stem().string(), levelBuildIndex,
                                   presentation_ ? content::playAtOnce : content::playUnseen);
}

void Simulator::seedNextScene(uint64_t seed) {
    // The seed is set when the build begins, so random numbers drawn before then do not shift what
    // the scene gets.
    engine_->scenes().beforeNextBuild = [this, seed](int) { engine_->random().setSeed(seed); };
}

// Sets the running clock and the start used for the next engine; restart overwrites the latter
// with the time reached.
void Simulator::startWallClockAt(engine::WallClock::LocalTime start) {
    wallStart_ = start;
    engine_->wallClock().startAt(start);
}

void Simulator::useGameScenes(content::GameSceneSettings settings) {
    gameScenes_ = std::move(settings);
    content::registerGameScenes(engine_->scenes(), *gameScenes_);
}

// Returns the problems that kept the level from being registered; an empty list means it is loaded
// and started.
std::vector<std::string> Simulator::load(const std::filesystem::path& levelFile) {
    auto loaded = content::registerLevelFile(engine_->scenes(), levelFile, levelFile.stem().string(), levelBuildIndex,
                                             presentation_ ? content::playAtOnce : content::playUnseen);
    if (!loaded.ok()) return loaded.problems;
    // Set only after a good registration, so a restart does not register a file that was refused.
    levelFile_ = levelFile;
    engine_->scenes().load(levelBuildIndex);
    backend_->step();  // the load takes effect at the end of this frame
    backend_->step();  // the scene starts: play begins
    // Taken after both frames, so a dump made right after loading shows t as 0.
    startTime_ = engine_->clock().time();
    return {};
}

// As a player who closes the game and opens it again: every scene ends, the store stays.
void Simulator::restart() {
    // What is carried over has to be read from the old engine before startEngine destroys it.
    screen_ = engine_->screenLayout();
    // The new seed comes from the old engine's generator: the same first seed and the same play
    // give the same seed after a restart.
    const auto seed = static_cast<uint64_t>(engine_->random().range(0, 1 << 30));
    engine_->settings().save();
    // With no data folder the store exists only in memory, so it is taken out of the engine and
    // handed to the next one. With a folder, the new engine reads back what was just saved.
    if (dataFolder_.empty()) keptStore_ = engine_->releaseSettings();
    wallStart_ = engine_->wallClock().now();
    startEngine(seed);
    registerScenes();
    engine_->scenes().load(content::launchBuildIndex);
    backend_->step(2);
}

std::optional<std::string> Simulator::loadScene(const SimCommand& cmd) {
    engine::SceneManager& scenes = engine_->scenes();
    // An empty name means the command carries a build index, as the parser leaves it for "scene
    // 3". Checked before loading, so an unknown scene gives a message and leaves the current one
    // in place.
    const bool known = cmd.name.empty() ? scenes.has(cmd.buildIndex) : scenes.has(cmd.name);
    if (!known) return "no scene " + (cmd.name.empty() ? "at build index " + std::to_string(cmd.buildIndex) : cmd.name);
    if (cmd.name.empty())
        scenes.load(cmd.buildIndex);
    else
        scenes.load(cmd.name);
    backend_->step(2);  // loaded at the end of the first frame, started in the second
    return std::nullopt;
}

namespace {

bool shown(const engine::GameObject& o) { return o.activeInHierarchy(); }

// Every object of the game, in the order it was made.
template <class Visit>
void forEachObject(engine::Engine& e, const Visit& visit) {
    for (engine::Scene* scene : {&e.persistentScene(), &e.activeScene()})
        for (const auto& o : scene->objects()) visit(*o);
}

}  // namespace

std::optional<std::string> Simulator::pressButton(const std::string& name) {
    engine::Vec2 centre;
    // A button that is missing, hidden, covered or not interactable ends the line here, before any
    // tap is sent.
    if (auto problem = buttonCentre(*engine_, name, centre)) return problem;
    backend_->tapScreen(centre);
    backend_->step();
    return std::nullopt;
}

nlohmann::json Simulator::visibleUi() {
    using nlohmann::json;
    json out = json::array();
    forEachObject(*engine_, [&](engine::GameObject& o) {
        if (!shown(o)) return;
        auto* label = o.getComponent<engine::Label>();
        auto* button = o.getComponent<engine::Button>();
        auto* toggle = o.getComponent<engine::Toggle>();
        // Plain images and empty labels are left out: an entry needs text, a Button or a Toggle.
        if (!(label && !label->text.empty()) && !button && !toggle) return;
        json entry = {{"name", o.name()}};
        if (label && !label->text.empty()) entry["text"] = label->text;
        if (const auto* rect = o.getComponent<engine::RectTransform>()) {
            const engine::Rect r = rect->screenRect();
            entry["rect"] = {std::round(r.x), std::round(r.y), std::round(r.w), std::round(r.h)};
        }
        if (button) entry["interactable"] = button->interactable;
        if (toggle) {
            entry["interactable"] = toggle->interactable;
            entry["on"] = toggle->isOn();
        }
        out.push_back(std::move(entry));
    });
    return out;
}

// The ad on screen, the banner and the loads under way; null without an ad controller.
nlohmann::json Simulator::adsShown() {
    const AdmobController* ads = AdmobController::instance;
    if (!ads || !ads->network) return nullptr;
    const LocalAdNetwork& network = *ads->network;
    // Tests false when no ad is on screen; the name and the seconds left are then both null, while
    // the other values are still reported.
    const auto shown = network.onScreen();
    return {{"shown", shown ? nlohmann::json(shown->name) : nlohmann::json(nullptr)},
            {"secondsLeft", shown ? nlohmann::json(std::round(shown->secondsLeft * 1e3) / 1e3) : nlohmann::json(nullptr)},
            {"banner", network.bannerShown()},
            {"loading", network.loading()},
            {"interstitialOffers", ads->numCompleteLevel},
            {"adButtonSeconds", std::round(ads->timeShowBtnAdsPause * 1e3) / 1e3},
            {"timeScale", engine_->clock().timeScale()}};
}

nlohmann::json Simulator::storedValues() {
    nlohmann::json out = nlohmann::json::object();
    // Only a store kept as a map can list its values; for another kind the object stays empty. The
    // visit writes each value under its key with its own JSON type.
    if (const auto* store = dynamic_cast<const engine::MappedSettingsStore*>(&engine_->settings()))
        for (const auto& [key, value] : store->values()) std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    return out;
}

// The bar's boosters by name: the stock of this level, the uses so far, and whether the level offers it.
nlohmann::json Simulator::barBoosters(const UIManager* ui) {
    nlohmann::json out = nlohmann::json::object();
    // Without a UI manager or a booster bar the object is empty rather than null.
    if (!ui || !ui->hBoosters) return out;
    for (const engine::Transform* child : ui->hBoosters->transform().children())
        if (const auto* booster = child->gameObject().getComponent<Booster>())
            out[child->gameObject().name()] = {{"quantity", booster->quantity},
                                               {"timesUsed", booster->timesUsed},
                                               {"offered", child->gameObject().activeSelf()}};
    return out;
}

// Looked up afresh on each call, since a scene change replaces the panel; null when the active
// scene has none.
VynGameManager* Simulator::gameManager() const {
    auto* panel = engine_->activeScene().find("GameManagerPanel");
    return panel ? panel->getComponent<VynGameManager>() : nullptr;
}

std::optional<std::string> Simulator::execute(const SimCommand& cmd, std::ostream& out) {
    using Kind = SimCommand::Kind;
    // The cells are all resolved before anything is pressed, so a swipe whose third cell does not
    // exist sends no press at all. Values are taken in pairs: 1 2 1 3 gives cells [1, 2] and [1,
    // 3].
    std::vector<VynBoard*> cells;
    for (size_t i = 0; i + 1 < cmd.cells.size(); i += 2) {
        VynBoard* cell = nullptr;
        if (auto problem = cellAt(*engine_, cmd.cells[i], cmd.cells[i + 1], cell)) return problem;
        cells.push_back(cell);
    }
    switch (cmd.kind) {
        case Kind::Wait: backend_->advance(cmd.seconds); break;
        // cells[0] relies on the parser, which lets press, enter, tap and swipe through only with
        // at least one full x, y pair.
        case Kind::Press: backend_->press(pressPoint(*cells[0])); break;
        case Kind::Enter: backend_->slide(pressPoint(*cells[0])); break;
        case Kind::Release: backend_->release(); break;
        case Kind::Tap: backend_->tap(pressPoint(*cells[0])); break;
        case Kind::Swipe:
            backend_->press(pressPoint(*cells[0]));
            // Each point is worked out just before its slide, so a piece that has moved since the
            // press is found where it is now.
            for (size_t i = 1; i < cells.size(); ++i) backend_->slide(pressPoint(*cells[i]));
            backend_->release();
            break;
        case Kind::Dump: out << dump().dump() << '\n'; break;
        case Kind::Scene: return loadScene(cmd);
        case Kind::Button: return pressButton(cmd.name);
        case Kind::Key:
            backend_->keyDown(engine::Key::Escape);
            backend_->step(2);  // heard in the next frame's updates
            break;
        case Kind::Restart: restart(); break;
        case Kind::Touch: backend_->touch(cmd.touch == "down" ? engine::Input::PointerKind::Down
                                          : cmd.touch == "move" ? engine::Input::PointerKind::Move
                                                                : engine::Input::PointerKind::Up,
                                          {static_cast<float>(cmd.x), static_cast<float>(cmd.y)});
            break;
        case Kind::Store:
            if (cmd.intValue)
                engine_->settings().setInt(cmd.name, *cmd.intValue);
            else
                engine_->settings().setString(cmd.name, cmd.textValue);
            break;
        case Kind::Clock: engine_->wallClock().move(cmd.hours); break;
        case Kind::Focus: engine_->setForeground(cmd.name == "in"); break;
        case Kind::Shot: {
            std::string error;
            // Rendered at the size of the whole window, not just the part the game lays out on.
            const auto bitmap = engine::renderOffscreen(*engine_, engine_->screenLayout().windowWidth,
                                                           engine_->screenLayout().windowHeight);
            if (!engine::savePng(bitmap, cmd.path, &error)) return "cannot write " + cmd.path + ": " + error;
            break;
        }
    }
    return std::nullopt;
}

// Returns 0 when the whole script was carried out, or 2 at the first line that was not, with its
// number and the reason on err; later lines are not run. script.error is not looked at here, so
// the caller has to check it first.
int Simulator::run(const SimScript& script, std::ostream& out, std::ostream& err) {
    for (const auto& cmd : script.commands) {
        if (auto problem = execute(cmd, out)) {
            err << "line " << cmd.line << ": " << *problem << '\n';
            return 2;
        }
    }
    return 0;
}

// Calling it changes what the next dump says: the log, sounds and effects hold just what came
// since the last one. The level's keys, from gameState to selectedBooster, are missing altogether
// when the scene has no game manager.
nlohmann::json Simulator::dump() {
    using nlohmann::json;
    json state;
    // A clock reading of 1.2000000477 becomes 1200000 after scaling and rounding, and 1.2 once
    // divided back.
    state["t"] = std::round((engine_->clock().time() - startTime_) * 1e6) / 1e6;  // no float noise in reports
    engine::Scene& scene = engine_->activeScene();
    state["scene"] = {{"name", scene.name()}, {"buildIndex", scene.buildIndex()}};
    state["wallClock"] = engine::WallClock::toIso(engine_->wallClock().now());
    auto* gm = gameManager();
    if (gm) {
        state["gameState"] = stateName(gm->gameState);
        state["canMove"] = gm->canMove;
        state["score"] = gm->score;
        state["moves"] = gm->moves;
        state["currentCombo"] = gm->currentCombo;
        state["maxCombo"] = gm->maxCombo;
        state["matchCount"] = gm->matchCount;
        json cells = json::array();
        gm->forEachCell([&](VynBoard& cell) {
            json c;
            c["x"] = cell.arrayRef[0];
            c["y"] = cell.arrayRef[1];
            c["panel"] = cell.panel && cell.panel->pnd ? json(content::panelClassName(*cell.panel->pnd)) : json(nullptr);
            // -1 marks a cell without a panel.
            c["durability"] = cell.panel ? cell.panel->durability : -1;
            c["piece"] = cell.pd() ? json(content::pieceClassName(*cell.pd())) : json(nullptr);
            c["colour"] = cell.piece() ? json(cell.piece()->slotNum) : json(nullptr);
            c["marked"] = cell.piece() && cell.piece()->markedForDestroy;
            c["justCreated"] = cell.justCreated();
            c["falling"] = cell.isFalling;
            c["delayed"] = cell.isBeingDelayed;
            cells.push_back(std::move(c));
        });
        // The hinted chain, once its pulse shows.
        json hint = json::array();
        // The handles are weak: a piece destroyed since the hint was made locks to null and is
        // passed over. So is one that is not being tweened, which keeps the list empty until the
        // pulse starts.
        for (const auto& handle : gm->suggestedPieces)
            if (auto visual = handle.lock(); visual && engine_->tweens().isTweening(*visual))
                if (auto* tracker = visual->getComponent<VynPieceTracker>()) hint.push_back({tracker->x(), tracker->y()});
        state["hint"] = std::move(hint);
        state["board"] = {{"width", gm->boardWidth}, {"height", gm->boardHeight}, {"cells", std::move(cells)}};
        state["currentGravity"] = gravityName(gm->currentGravity);
        if (const VynWinningConditions* wc = gm->wc) {
            state["isGameOver"] = wc->isGameOver;
            state["collectedAll"] = wc->collectedAll;
            state["timeKeeper"] = wc->timeKeeper;
            state["allowedMoves"] = wc->allowedMoves;
            state["shadesLeft"] = wc->shadesLeft;
            state["rockLeft"] = wc->rockLeft;
            state["iceLeft"] = wc->iceLeft;
            state["lockLeft"] = wc->lockLeft;
            state["blockLeft"] = wc->blockLeft;
            state["numBoom"] = wc->numBoom;
            state["numTreasure"] = wc->numTreasure;
            state["totalProcessing"] = wc->totalProcessing;
        }
        // Which end the level reached: "CompleteMenu" with its stars, or "GameOverMenu"; null before.
        const UIManager* ui = gm->ui;
        const bool ended = ui && ui->menuOpened != UIManager::Menu::None;
        const bool won = ended && ui->menuOpened == UIManager::Menu::CompleteMenu;
        state["menu"] = !ended ? json(nullptr) : json(won ? "CompleteMenu" : "GameOverMenu");
        // Null after a loss as well as before the end, so 0 is not mistaken for a result.
        state["stars"] = won ? json(ui->stars) : json(nullptr);
        state["boosters"] = barBoosters(ui);
        state["selectedBooster"] = Booster::selected ? json(Booster::selected->gameObject().name()) : json(nullptr);
    }
    // What each booster kind has in the store, as the bar reads it (0 when missing).
    json stocks = json::object();
    for (const Booster::Kind& kind : Booster::kinds()) stocks[std::string(kind.name)] = engine_->settings().getInt(kind.key);
    state["boosterStocks"] = std::move(stocks);
    state["ads"] = adsShown();
    state["ui"] = visibleUi();
    state["store"] = storedValues();
    // The store's purchases not yet taken by the game, and the notifications still to come.
    json purchases = json::array();
    if (const auto* store = services::LocalStore::instance)
        for (const auto& t : store->transactions())
            purchases.push_back({{"transaction", t.id}, {"product", t.product}, {"paid", t.paid}});
    state["purchases"] = std::move(purchases);
    json notifications = json::array();
    if (auto* service = services::LocalNotifications::instance)
        for (const auto& s : service->scheduled())
            notifications.push_back({{"title", s.notification.title}, {"text", s.notification.text}});
    state["notifications"] = std::move(notifications);
    // The key is absent, not null, when there is no main camera.
    if (const engine::Camera* camera = engine_->mainCamera())
        state["camera"] = {{"roll", camera->roll()}, {"orthographicSize", camera->orthographicSize}};

    json log = json::array();
    const auto& entries = engine_->log().entries();
    // logSeen_ is left at the end of the log, so the next dump starts with the first newer entry.
    for (; logSeen_ < entries.size(); ++logSeen_) log.push_back(entries[logSeen_].text);
    state["log"] = std::move(log);

    // Sounds by the audio player's field names: clips are matched to the field that holds them.
    json sounds = json::array();
    const auto& played = engine_->audio().played();
    auto* audioObject = engine_->activeScene().find("AudioManager");
    auto* player = audioObject ? audioObject->getComponent<VynAudioPlayer>() : nullptr;
    // Sounds older than those the engine keeps are gone: the dump reports what is left of them.
    const size_t total = engine_->audio().playedCount(), oldestKept = total - played.size();
    // soundsSeen_ counts sounds since the engine started, while played holds only the latest of
    // them. With total 300 and 256 kept, oldestKept is 44: a soundsSeen_ of 40 jumps to 44, and
    // sound 44 is played[0].
    for (soundsSeen_ = std::max(soundsSeen_, oldestKept); soundsSeen_ < total; ++soundsSeen_) {
        std::string name = played[soundsSeen_ - oldestKept].clip;
        // A clip that no field holds, or a scene without an audio player, leaves the clip's own
        // name in the report.
        if (player)
            for (const auto& [field, member] : VynAudioPlayer::effects())
                if (auto& clip = (player->*member).audioClip; clip && clip->name == name) name = std::string(field);
        sounds.push_back(std::move(name));
    }
    state["sounds"] = std::move(sounds);

    json effects = json::array();
    auto* panel = engine_->activeScene().find("GameManagerPanel");
    if (auto* anims = panel ? panel->getComponent<VynDefaultAnimations>() : nullptr) {
        for (const auto& shown : anims->shown()) effects.push_back(VynDefaultAnimations::typeName(shown.type));
        // Cleared once reported, so the next dump lists only newer effects.
        anims->clearShown();
    }
    state["effects"] = std::move(effects);
    return state;
}

}  // namespace tools
