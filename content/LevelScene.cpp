#include "content/LevelScene.h"

#include <algorithm>
#include <array>
#include <span>

#include "presentation/VynAudioPlayer.h"
#include "board/VynBoardLayout.h"
#include "presentation/VynComboPopUp.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "board/VynGameManager.h"
#include "presentation/TextShadow.h"
#include "presentation/VynVisualManager.h"
#include "content/KindCatalog.h"
#include "content/Art.h"
#include "content/Sound.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprites.h"
#include "progression/LevelScreen.h"
#include "progression/LoadingOverlay.h"
#include "progression/PauseMenu.h"
#include "rules/BackGround.h"
#include "rules/BgAutoSize.h"
#include "rules/VynWinningConditions.h"

namespace content {

namespace {

// Until the board is fitted to the screen by the level rules: the whole board in view with a margin.
float cameraSize(const VynGameManagerSettings& s, engine::Engine& engine) {
    const bool hex = s.boardType == VynBoardType::Hexagon;
    const float width = (hex ? s.boardWidth * 0.865f + 0.135f : static_cast<float>(s.boardWidth)) * s.size;
    const float height = (hex ? s.boardHeight + 0.5f : static_cast<float>(s.boardHeight)) * s.size;
    const float aspect = static_cast<float>(engine.screenWidth()) / static_cast<float>(std::max(engine.screenHeight(), 1));
    return 0.55f * std::max(height, width / std::max(aspect, 0.01f));
}

template <class Definition, class Data, class Class>
std::vector<Definition*> addKinds(engine::GameObject& holder, const std::vector<Data>& kinds,
                                  const Class* (*find)(std::string_view)) {
    std::vector<Definition*> out;
    for (const Data& kind : kinds) {
        const Class* c = find(kind.className);
        if (!c) {
            // Only level data that did not come through the loader can name an unknown class.
            holder.scene().engine().log().error("Unknown kind class: " + kind.className);
            continue;
        }
        Definition* d = c->add(holder);
        static_cast<decltype(kind.fields)&>(*d) = kind.fields;
        if (kind.applyFields) kind.applyFields(*d);
        out.push_back(d);
    }
    return out;
}

// The tiles under the cells take the taps of the boosters, so every play has them.
void setUpTiles(VynVisualManager& vm) {
    vm.defaultSquareBackPanel = art::squareTile;
    vm.defaultAltSquareBackPanel = art::altSquareTile;
    vm.defaultHexBackPanel = art::hexTile;
    vm.defaultAltHexBackPanel = art::altHexTile;
}

void setUpVisuals(VynVisualManager& vm, engine::Scene& scene, const engine::Transform& board) {
    vm.displayScoreHUD = true;
    vm.scoreHUD = art::scorePopUp;
    vm.swipeIndicatorObj = art::swipeMarker;
    vm.swipeLineObj = art::swipeLine;
    // The combo pop-up in the middle of the board, golden, over a darker copy of itself; not a child
    // of the board, so that the board's clip leaves it whole.
    engine::GameObject* combo = scene.createObject("ComboText");
    combo->transform().setLocalPosition(board.position() + engine::Vec3{0, 0, -20});
    auto* text = combo->addComponent<engine::TextRenderer>();
    text->fontSize = 2.2f;
    text->color = engine::Color::rgba8(255, 214, 80);
    text->sortingOrder = 31;
    combo->addComponent<VynComboPopUp>()->combotxt = text;
    engine::GameObject* back = scene.createObject("ComboShadow", &combo->transform());
    back->transform().setLocalPosition({0.09f, -0.09f, 0});
    auto* shadow = back->addComponent<engine::TextRenderer>();
    shadow->fontSize = text->fontSize;
    shadow->color = engine::Color::rgba8(90, 30, 10, 220);
    shadow->sortingOrder = 30;
    back->addComponent<TextShadow>();
    vm.comboTxtObject = combo;
}

// The rounded panel behind the tiles, a little larger than the board. What belongs to the board
// shows only inside the panel: new pieces come in from behind its edge. The panel itself stands
// beside the board, so that its soft shadow is not cut away with the rest.
void setUpBoardFrame(engine::Scene& scene, engine::Transform& board, const VynGameManagerSettings& s) {
    const bool hex = s.boardType == VynBoardType::Hexagon;
    const float width = (hex ? static_cast<float>(s.boardWidth) * 0.865f + 0.135f : static_cast<float>(s.boardWidth)) * s.size;
    const float height = (hex ? static_cast<float>(s.boardHeight) + 0.5f : static_cast<float>(s.boardHeight)) * s.size;
    const engine::Vec2 panel{width + 0.35f * s.size, height + 0.35f * s.size};
    board.gameObject().addComponent<engine::ClipArea>()->size = panel;
    engine::GameObject* frame = scene.createObject("BoardFrame");
    frame->transform().setLocalPosition(board.position() + engine::Vec3{0, 0, 90});
    auto* sprite = frame->addComponent<engine::SpriteRenderer>();
    sprite->sprite = art::boardFrameSprite;
    sprite->size = art::boardFrameSize(panel);
    sprite->sortingOrder = -10;
}

void setUpAnimations(VynDefaultAnimations& a) {
    const std::pair<std::string*, const char*> fields[] = {
        {&a.PieceDestroyEffect, "PieceDestroyEffect"}, {&a.noMoreMoves, "noMoreMoves"},
        {&a.horizontalAnim, "horizontalAnim"},         {&a.verticalAnim, "verticalAnim"},
        {&a.topRBottomLAnim, "topRBottomLAnim"},       {&a.topLBottomRAnim, "topLBottomRAnim"},
        {&a.starAnim, "starAnim"},                     {&a.rainbowAnim, "rainbowAnim"},
        {&a.bombAnim, "bombAnim"},                     {&a.rockAnim, "rockAnim"},
        {&a.blockAnim, "blockAnim"},                   {&a.lockAnim, "lockAnim"},
        {&a.iceAnim, "iceAnim"},                       {&a.shadedAnim, "shadedAnim"},
        {&a.convertingAnim, "convertingAnim"},         {&a.treasureCollectedAnim, "treasureCollectedAnim"},
        {&a.circleZoomAnim, "circleZoomAnim"},
    };
    for (const auto& [id, field] : fields) *id = art::effectTemplate(field);
}

// One background per world behind the board, stretched over the camera's view; the level keeps its
// world's. It hangs on the camera, so that it still fills the view when the camera turns. Those of
// the other worlds start hidden: the first frame, drawn before the level keeps its own, would
// otherwise paint all fifteen.
void setUpBackground(engine::Scene& scene, engine::Transform& camera) {
    engine::GameObject* holder = scene.createObject("BackGround", &camera);
    holder->transform().setLocalPosition({0, 0, 60});
    auto* chooser = holder->addComponent<BackGround>();
    const int own = VynAudioPlayer::trackForBuildIndex(scene.buildIndex());
    for (int world = 0; world < art::worldCount; ++world) {
        engine::GameObject* bg = scene.createObject("Background " + std::to_string(world + 1), &holder->transform());
        bg->setActive(world == own);
        auto* sprite = bg->addComponent<engine::SpriteRenderer>();
        sprite->sortingOrder = -1000;
        sprite->sprite = art::backgroundSprite(world);
        // A dark tint of the world's hue until its picture exists.
        if (!scene.engine().sprites().has(sprite->sprite)) {
            const engine::Color hue = art::palette()[static_cast<size_t>(world) % art::palette().size()];
            sprite->sprite.clear();
            sprite->color = {hue.r * 0.25f, hue.g * 0.25f, hue.b * 0.25f, 1};
        }
        bg->addComponent<BgAutoSize>();
        chooser->backGround.push_back(bg);
    }
}

// The effects on the manager's own source; the music on a looping source of its own. A scene plays
// only its own world's track, so only that one is made. A silent manager has its sources and no clips.
void setUpAudio(engine::GameObject& audioManager, bool withSound) {
    auto* player = audioManager.addComponent<VynAudioPlayer>();
    player->player = audioManager.addComponent<engine::AudioSource>();
    player->bgmPlayer = player->player;
    if (!withSound) return;
    for (const auto& [name, field] : VynAudioPlayer::effects()) (player->*field).audioClip = sound::effect(name);
    engine::GameObject* music = audioManager.scene().createObject("Music", &audioManager.transform());
    auto* source = music->addComponent<engine::AudioSource>();
    source->loop = true;
    source->volume = 0.6f;
    player->bgmPlayer = source;
    const int world = VynAudioPlayer::trackForBuildIndex(audioManager.scene().buildIndex());
    player->bgm.assign(art::worldCount, nullptr);
    player->bgm[static_cast<size_t>(world)] = sound::music(world);
}

// The skin of the level's first kind of `className` that `pick` chooses from its list, as a
// sprite; else the generated skin that it chooses.
template <class Kind, class Pick>
std::string kindPicture(const std::vector<Kind>& kinds, std::string_view className, bool hex,
                        const std::vector<std::string>& generated, engine::Engine& engine, Pick pick) {
    const auto chosen = [&pick](const std::vector<std::string>& skins) {
        const size_t i = pick(skins.size());
        return i < skins.size() ? skins[i] : std::string{};
    };
    for (const Kind& kind : kinds) {
        if (kind.className != className) continue;
        const auto& f = kind.fields;
        const bool hexList = f.skinListToUse == SkinList::HexList || (f.skinListToUse == SkinList::Auto && hex);
        std::string skin = chosen(hexList ? f.skinHex : f.skinSquare);
        if (engine.sprites().has(skin)) return skin;
        break;
    }
    return chosen(generated);
}

// What the goal counters show: the pieces and panels of this level as its board shows them, a
// panel in its strongest state. Counters of goals the level does not have are left out.
progression::GoalPictures goalPictures(const LevelData& level, engine::Engine& engine) {
    const bool hex = level.gameManager.boardType == VynBoardType::Hexagon;
    const VynWinningConditionsSettings& goals = level.winningConditions;
    progression::GoalPictures p;
    auto& leftOut = p.leftOut;
    for (size_t i = 0; i < leftOut.colours.size(); ++i) leftOut.colours[i] = !goals.countsColour(i);
    for (size_t i = 0; i < leftOut.treasures.size(); ++i) leftOut.treasures[i] = !goals.countsTreasure(i);
    for (size_t i = 0; i < leftOut.specials.size(); ++i) leftOut.specials[i] = !goals.countsSpecial(i);
    for (size_t i = 0; i < leftOut.panels.size(); ++i) leftOut.panels[i] = !goals.countsPanel(i);
    // Each kind's generated skins are listed once for all of its counters.
    const auto pieces = [&](std::string_view className, std::span<std::string> out, std::span<const bool> skipped) {
        if (std::find(skipped.begin(), skipped.end(), false) == skipped.end()) return;
        const std::vector<std::string> generated = art::pieceSkins(className, false);
        for (size_t i = 0; i < out.size(); ++i)
            if (!skipped[i])
                out[i] = kindPicture(level.pieceTypes, className, hex, generated, engine, [i](size_t) { return i; });
    };
    pieces("VynNormalPiece", p.colours, leftOut.colours);
    pieces("VynTreasurePiece", p.treasures, leftOut.treasures);
    const std::array<std::string_view, 5> specials{"VynHorizontalPiece", "VynVerticalPiece", "VynBombPiece",
                                                   "VynSpecialFive", "VynSpecialSix"};
    for (size_t i = 0; i < specials.size(); ++i)
        pieces(specials[i], std::span(p.specials).subspan(i, 1), std::span<const bool>(leftOut.specials).subspan(i, 1));
    const std::array<std::string_view, 5> panels{"VynShadedPanel", "VynRockPanel", "VynLockedPanel", "VynFrostPanel",
                                                 "VynBlockPanel"};
    for (size_t i = 0; i < panels.size(); ++i)
        if (!leftOut.panels[i])
            p.panels[i] = kindPicture(level.panelTypes, panels[i], hex, art::panelSkins(panels[i], hex), engine,
                                      [](size_t n) { return n - 1; });
    p.cell = hex ? art::hexTile : art::squareTile;
    return p;
}

}  // namespace

void loadLevelScene(engine::Scene& scene, const LevelData& level, const LevelSceneOptions& options) {
    art::registerArt(scene.engine(), panelClassNames());
    engine::Scene::Batch batch(scene);

    engine::GameObject* cameraObject = scene.createObject("Camera");
    cameraObject->transform().setLocalPosition({0, 0, -10});
    cameraObject->addComponent<engine::Camera>()->orthographicSize = cameraSize(level.gameManager, scene.engine());

    // The kinds exist before the game manager, which lists them when it is created.
    engine::GameObject* pieceManager = scene.createObject("PieceManager");
    engine::GameObject* panelManager = scene.createObject("PanelManager");
    const auto pieces = addKinds<VynPieceDefinition>(*pieceManager, level.pieceTypes, findPieceClass);
    const auto panels = addKinds<VynPanelDefinition>(*panelManager, level.panelTypes, findPanelClass);

    engine::GameObject* gmPanel = scene.createObject("GameManagerPanel");
    auto* gm = gmPanel->addComponent<VynGameManager>();
    static_cast<VynGameManagerSettings&>(*gm) = level.gameManager;
    gm->pieceManager = pieceManager;
    gm->panelManager = panelManager;

    auto* layout = gmPanel->addComponent<VynBoardLayout>();
    static_cast<VynBoardLayoutData&>(*layout) = level.layout;
    layout->gm = gm;
    layout->pieceScripts = pieces;
    layout->panelScripts = panels;
    layout->randomPanelCount.assign(panels.size(), 0);

    static_cast<VynWinningConditionsSettings&>(*gmPanel->addComponent<VynWinningConditions>()) = level.winningConditions;

    auto* vm = gmPanel->addComponent<VynVisualManager>();
    auto* animations = gmPanel->addComponent<VynDefaultAnimations>();
    setUpTiles(*vm);
    if (options.presentation) {
        setUpVisuals(*vm, scene, gmPanel->transform());
        setUpBoardFrame(scene, gmPanel->transform(), level.gameManager);
        setUpAnimations(*animations);
        setUpBackground(scene, cameraObject->transform());
    } else {
        vm->presentation = false;
    }
    // Without presentation nobody watches: a menu is made only if the play ever opens it.
    const auto menus = options.presentation ? progression::MenusMade::WithTheScreen : progression::MenusMade::WhenShown;
    engine::GameObject* gui = progression::buildLevelScreen(scene, level.winningConditions.isTimerGame,
                                                            goalPictures(level, scene.engine()), menus);
    if (options.loadingOverlay) progression::buildLoadingOverlay(scene, *gui);
    engine::GameObject& audioManager = *scene.createObject("AudioManager");
    setUpAudio(audioManager, options.presentation);
    // The pause menu's ad reward is heard through the level's audio source, which never hides.
    if (options.presentation)
        for (const auto& object : scene.objects())
            if (auto* pause = object->getComponent<PauseMenu>()) {
                pause->player = audioManager.getComponent<engine::AudioSource>();
                pause->buyIapComlete = sound::effect("buyCoinsComplete");
            }
}

void registerLevelScene(engine::SceneManager& scenes, std::string name, int buildIndex,
                        std::shared_ptr<const LevelData> level, LevelSceneOptions options) {
    scenes.add(std::move(name), buildIndex,
               [level = std::move(level), options](engine::Scene& scene) { loadLevelScene(scene, *level, options); });
}

LevelLoad registerLevelFile(engine::SceneManager& scenes, const std::filesystem::path& path, std::string name,
                            int buildIndex, LevelSceneOptions options) {
    LevelLoad load = loadLevelFile(path);
    if (load.level)
        registerLevelScene(scenes, std::move(name), buildIndex, std::make_shared<const LevelData>(*load.level), options);
    return load;
}

}  // namespace content
