#pragma once
// A small level scene built in code, driven through the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presentation/VynAudioPlayer.h"
#include "board/VynBasicPanel.h"
#include "board/VynBoard.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "board/VynGameManager.h"
#include "presentation/ParticleBurst.h"
#include "presentation/VynHUDPopUp.h"
#include "presentation/VynLifespan.h"
#include "kinds/pieces/VynNormalPiece.h"
#include "board/VynPieceDefinition.h"
#include "board/VynRelay.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"
#include "presentation/VynVisualManager.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/backend/headless/HeadlessBackend.h"

namespace boardtest {

// A panel kind that breaks under the base hit rule, with its answers switchable per test.
class TestPanel : public VynPanelDefinition {
public:
    bool swippable = true, destructible = true, fillable = true;
    int hitsSounded = 0;
    bool allowsGravity(VynBoardPanel&) override { return true; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return swippable; }
    bool isDestructible(VynBoardPanel&) override { return destructible; }
    bool isStealable(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return fillable; }
    bool isSolid(VynBoardPanel&) override { return false; }
    void playAudioVisuals(VynBoardPanel&) override { ++hitsSounded; }
};

// Two pieces of this kind merge, whatever their colours; it counts the merges performed.
class MergingPiece : public VynPieceDefinition {
public:
    int merges = 0;
    bool powerMerge(const std::vector<VynBoard*>&, VynGamePiece& target, VynGamePiece& refPiece, ArrayRef,
                    bool isACheck) override {
        if (target.pd != this || refPiece.pd != this) return false;
        if (!isACheck) ++merges;
        return true;
    }
    bool mergesPowers() const override { return true; }
};

// Everything a test needs from one level: the scene objects, the kinds and the pointer.
class BoardScene {
public:
    engine::Engine engine;
    engine::HeadlessBackend backend{engine};
    engine::GameObject* gmObject = nullptr;
    engine::GameObject* pieceManager = nullptr;
    engine::GameObject* panelManager = nullptr;
    VynGameManager* gm = nullptr;
    VynVisualManager* vm = nullptr;
    VynDefaultAnimations* anims = nullptr;
    VynAudioPlayer* audio = nullptr;
    VynNormalPiece* normal = nullptr;
    VynBasicPanel* basic = nullptr;

    BoardScene() { registerTemplates(); }

    // Builds a level in `scene` (the active one by default). `configure` runs inside the batch,
    // after the standard objects exist and before anything wakes: set fields, add kinds there.
    void build(const std::function<void(BoardScene&)>& configure = {}, engine::Scene* into = nullptr) {
        engine::Scene& scene = into ? *into : engine.activeScene();
        engine::Scene::Batch batch(scene);
        auto* camera = scene.createObject("Camera");
        camera->addComponent<engine::Camera>()->orthographicSize = 30;
        auto* source = scene.createObject("AudioSource");
        source->addComponent<engine::AudioSource>();
        pieceManager = scene.createObject("PieceManager");
        panelManager = scene.createObject("PanelManager");
        gmObject = scene.createObject("GameManagerPanel");
        gm = gmObject->addComponent<VynGameManager>();
        gm->pieceManager = pieceManager;
        gm->panelManager = panelManager;
        vm = gmObject->addComponent<VynVisualManager>();
        vm->defaultSquareBackPanel = "tile";
        vm->defaultAltSquareBackPanel = "tileAlt";
        vm->defaultHexBackPanel = "hexTile";
        vm->scoreHUD = "hud";
        vm->swipeIndicatorObj = "marker";
        vm->swipeLineObj = "line";
        anims = gmObject->addComponent<VynDefaultAnimations>();
        anims->PieceDestroyEffect = "effect";
        normal = pieceManager->addComponent<VynNormalPiece>();
        normal->scorePerPiece = 10;
        for (int c = 0; c < 6; ++c) {
            normal->skinSquare.push_back("piece" + std::to_string(c));
            normal->skinHex.push_back("hexPiece" + std::to_string(c));
        }
        basic = panelManager->addComponent<VynBasicPanel>();
        basic->skinSquare = {"ground"};
        basic->skinHex = {"hexGround"};
        audio = scene.createObject("AudioManager")->addComponent<VynAudioPlayer>();
        for (const auto& [name, field] : VynAudioPlayer::effects()) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = std::string(name);
            clip->samples.assign(441, 0.0f);
            (audio->*field).audioClip = clip;
        }
        if (configure) configure(*this);
    }

    // Colours of the plain pieces, top row first, one digit per cell; '.' leaves a cell as it is.
    // Call after build and before the first frame (which dresses the pieces).
    void paint(const std::vector<std::string>& rows) {
        const int h = static_cast<int>(rows.size());
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < static_cast<int>(rows[row].size()); ++x)
                if (rows[row][x] != '.')
                    if (VynBoard* c = gm->iBoard(x, h - 1 - row); c && c->piece()) c->piece()->slotNum = rows[row][x] - '0';
    }

    // Runs the scene's start (pieces and panels get their visuals) and starts play.
    void startPlay() {
        backend.step();
        gm->StartGame();
    }

    VynBoard& cell(int x, int y) { return *gm->iBoard(x, y); }
    // Gives the cell a panel of `kind`; call between build and startPlay.
    VynBoardPanel& setPanel(int x, int y, VynPanelDefinition* kind, int durability = 0) {
        VynBoard& c = cell(x, y);
        c.panel = std::make_unique<VynBoardPanel>(kind, durability, &c);
        return *c.panel;
    }

    // The pointer on a cell's piece (or, without one, its position).
    void press(int x, int y) { backend.press(cell(x, y).position); }
    void slide(int x, int y) { backend.slide(cell(x, y).position); }
    void release() { backend.release(); }
    void swipe(const std::vector<ArrayRef>& cells) {
        press(cells[0][0], cells[0][1]);
        for (size_t i = 1; i < cells.size(); ++i) slide(cells[i][0], cells[i][1]);
        release();
    }
    // Game time until the update routine has ticked again.
    void tick() { backend.advance(gm->gameUpdateSpeed + engine::HeadlessBackend::frameTime); }

    double now() { return engine.clock().time(); }
    // Steps frame by frame until `done`, at most `seconds`; the game time it became true, or −1.
    double stepUntil(const std::function<bool()>& done, double seconds = 10) {
        const double end = now() + seconds;
        while (now() < end) {
            backend.step();
            if (done()) return now();
        }
        return -1;
    }

    // A refill routine is running somewhere.
    bool moving() {
        bool any = false;
        gm->forEachCell([&](const VynBoard& c) { any = any || c.isBeingDelayed || c.isFalling; });
        return any;
    }
    // Ticks until the board has settled and been examined; false when it still moves after
    // `seconds` of game time.
    bool settle(double seconds = 30) {
        for (double t = 0; t < seconds; t += gm->gameUpdateSpeed) {
            tick();
            if (gm->checkedPossibleMove && !moving()) return true;
        }
        return false;
    }

    // The clip names played since the last call: the sound fields, as the clips are named after them.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& p : engine.audio().played()) out.push_back(p.clip);
        engine.audio().clearPlayed();
        return out;
    }
    int count(const std::vector<std::string>& list, const std::string& name) {
        return static_cast<int>(std::count(list.begin(), list.end(), name));
    }
    // Active objects made from a template (templates name their copies by id).
    int visuals(const std::string& templateId) {
        int n = 0;
        for (auto& o : engine.activeScene().objects())
            if (o->name() == templateId && o->activeInHierarchy()) ++n;
        return n;
    }

private:
    void registerTemplates() {
        auto sprite = [](float w, float h) {
            return [w, h](engine::GameObject& o) { o.addComponent<engine::SpriteRenderer>()->size = {w, h}; };
        };
        auto& t = engine.templates();
        for (int c = 0; c < 9; ++c) {
            t.add("piece" + std::to_string(c), sprite(1, 1));
            t.add("hexPiece" + std::to_string(c), sprite(1, 1));
        }
        for (const char* id : {"ground", "hexGround", "tile", "tileAlt", "hexTile", "skin0", "skin1", "skin2", "marker"})
            t.add(id, sprite(1, 1));
        t.add("line", sprite(0.2f, 1));
        t.add("effect", [](engine::GameObject& o) {
            o.addComponent<engine::SpriteRenderer>();
            auto* burst = o.addComponent<ParticleBurst>();
            burst->count = 0;
            burst->duration = 0;
            burst->startLifetime = 0.5f;
            o.addComponent<VynLifespan>();
        });
        t.add("hud", [](engine::GameObject& o) {
            o.addComponent<engine::TextRenderer>();
            o.addComponent<VynHUDPopUp>();
        });
    }
};

// Each test gets a fresh engine and a level built by `build`.
class BoardTest : public ::testing::Test {
protected:
    BoardScene level;
};

}  // namespace boardtest
