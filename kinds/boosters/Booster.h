#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine
class VynGameManager;

// A one-shot tool of the level's booster bar: its button arms it, and the next tap on a cell fires
// it there, spending one from the stored stock. The scene object's name picks the kind's stored
// key and the levels it is offered on.
class Booster : public engine::Component {
public:
    engine::Image* bg = nullptr;
    engine::Label* txt = nullptr;
    engine::GameObject* add = nullptr;
    int quantity = 0;
    // Uses allowed per level; 0 means unlimited.
    int useLimitPerGame = 1;
    int timesUsed = 0;
    // The armed booster: at most one for all boosters.
    static inline Booster* selected = nullptr;
    int scorePerPiece = 2000;
    int numAvailable = 10;
    bool gameStartFirst = false;

    // One row per kind: the object name, its stored key, and the last build index that hides it.
    struct Kind {
        std::string_view name;
        std::string_view key;
        int hiddenUpTo;
    };
    static const std::array<Kind, 6>& kinds();
    // The row of an object name, or null.
    static const Kind* kindNamed(std::string_view name);

    void start() override;
    void onDestroy() override;

    virtual void addQty(int num);
    virtual void useBooster(int x, int y);
    // The kind's power at [x, y]; true when the booster was spent.
    virtual bool performPower(int x, int y) = 0;

    // The stock from the store, and whether this level offers the booster at all.
    void LoadBooster();
    // The button's tap: arms, disarms, or opens the booster menu when the stock is empty.
    void OnClick();
    // Takes one from the stored stock (read, subtract, write) and answers what is left.
    int SaveBoost();
    void autoBGColor(Booster& bstr);
    VynGameManager* sgm() const;

    // Tints of the tile: a warm gold glow when armed, white when usable, a dimmed lilac when empty
    // or used up.
    static constexpr engine::Color armedColour{1, 0.82f, 0.36f, 1}, usableColour{1, 1, 1, 1}, emptyColour{0.62f, 0.56f, 0.78f, 1};

private:
    // Taps reach the booster through the level's static click hook; this token lets the hook
    // outlive the booster safely.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
