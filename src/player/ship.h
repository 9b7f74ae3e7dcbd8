#pragma once
// The player's craft and the hub of play: position, shields, score, weapon choice and the
// LimitBreak meter. Wingmen of a squadron are ships of the same class, free of the play area.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/bitmap.h"
#include "raster/brush.h"
#include "raster/pen.h"

class Canvas;
class Projectile;

enum WeaponMode : std::int32_t {
    PowerRepeater = 0,
    LaserChained = 1,
    LaserLinked = 2,
    HomingMissiles = 3,
    RepeaterLaserChained = 4,
    RepeaterLaserLinked = 5,
    RepeaterMissiles = 6,
    LaserChainedMissiles = 7,
    LaserLinkedMissiles = 8,
};

class Ship {
public:
    struct Position {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // The player ship: held inside the play area, drawn from row 1 of its picture.
    Ship();
    // A wingman: drawn from row 0 of its picture, free to leave the play area unless bounded.
    explicit Ship(bool bounded);

    // Moving carries the pictures, pens, projectiles and wingmen along, so each is released
    // exactly once.
    Ship(Ship&&) noexcept;
    Ship& operator=(Ship&&) noexcept;
    Ship(const Ship&) = delete;
    Ship& operator=(const Ship&) = delete;
    ~Ship();

    // Puts the ship at its start and clears everything that belongs to one game. The first call
    // loads the picture and makes the mask and pens; later calls keep them.
    void Reset(Canvas& canvas, std::int32_t startX, std::int32_t startY);
    void ClearProjectiles();

    Position GetPosition() const { return {x, y}; }
    // Right and bottom are the ship's width and height.
    const raster::Rect& GetSpriteRect() const { return spriteRect; }

    // False when the hit ended the game: the game-over sequence has run by then, and a new game
    // is set up.
    bool TakeDamage(std::int32_t amount);
    void AddShields(std::int32_t amount);
    void AddScore(std::int32_t points) { score += points; }
    std::int32_t GetScore() const { return score; }
    void ResetScore() { score = 0; }
    // Makes the LimitBreak ready at once; the meter keeps its count.
    void GrantLimitBreak() { limitBreakReady = true; }
    void SetFiring(bool on) { firing = on; }
    void SetLimitBreakKey(bool held) { limitBreakKey = held; }

    // Direction letters: 'u', 'd', 'l', 'r', either case. The later of two opposite keys wins;
    // releasing it hands control back to the earlier one if that is still held.
    void SetDirectionKey(char letter, bool pressed);
    // Steps through the four single weapons; from any combination it goes back to the first.
    void CycleWeapon();
    // A combination is refused until it is acquired.
    void SelectWeapon(std::int32_t mode);
    void SwapWeapon();
    void UnlockCombo(std::int32_t mode);

    // One frame: movement, the projectiles' flight, fire, the LimitBreak meter and trigger, and
    // the running LimitBreak attack.
    void Update(Canvas& canvas);
    void StepLimitBreakMeter();
    // The ship, then its projectiles over it.
    void Draw(Canvas& canvas);
    // Blanks the ship's box, its wingmen, its projectiles and the status strip.
    void Erase(Canvas& canvas);
    // Makes this frame's projectiles of the current weapon, each gun on its own clock.
    void Fire(Canvas& canvas);
    // The status line along the bottom, and the prompt while a LimitBreak is ready.
    void DrawHud(Canvas& canvas);
    // One frame of the running LimitBreak attack; the last step of Update while it runs.
    void RunLimitBreak(Canvas& canvas);

    // The squadron of a LimitBreak, held by the player ship: both rows of six wingmen armed with
    // the laser that laserCycles weapon cycles reach (1 chained, 2 linked), below the screen.
    void LaunchSquadron(Canvas& canvas, int laserCycles);
    // Moves, fires and draws every wingman by one frame and turns a row at the screen's sides;
    // true once the squadron has flown off the top.
    bool FlySquadron(Canvas& canvas);
    void ClearSquadron();

    bool moveLeft = false;
    bool moveRight = false;
    bool moveUp = false;
    bool moveDown = false;
    bool leftSuppressed = false;
    bool rightSuppressed = false;
    bool upSuppressed = false;
    bool downSuppressed = false;
    bool firing = false;
    bool limitBreakKey = false;
    bool limitBreakReady = false;
    bool limitBreakActive = false;
    raster::Rect bounds{};
    raster::Bitmap bitmap;
    raster::Bitmap mask;
    const raster::Brush* hudBrush = nullptr;  // a stock brush, never released
    raster::Pen barPen;
    raster::Pen meterPen;
    raster::Rect spriteRect{0, 1, 25, 40};
    raster::Rect eraseBox{};
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool bounded = true;
    std::int32_t speed = 3;
    std::int32_t weapon = PowerRepeater;
    std::int32_t previousWeapon = PowerRepeater;
    std::int32_t shields = 30;
    std::int32_t score = 0;
    std::int32_t limitBreakMeter = 0;
    raster::Rect meterBar{};
    std::int16_t cannonSide = 0;
    std::uint32_t lastShotA = 0;
    std::uint32_t lastShotB = 0;
    std::vector<std::unique_ptr<Projectile>> projectiles;  // in the order fired
    std::vector<Ship> frontRow;
    std::vector<Ship> rearRow;
    std::array<bool, 5> combos{};  // the flag of mode m (4 to 8) is element m - 4
    std::int32_t limitBreakStep = 0;
    std::int32_t limitBreakKind = 0;
};

// "Power Repeater" ... "LC(L) / M"; an empty name for anything that is not a mode.
const char* WeaponName(std::int32_t mode);

constexpr std::int32_t kMaxShields = 30;
// The meter counts up to this and then makes the LimitBreak ready.
constexpr std::int32_t kLimitBreakMeterFull = 18000;

// The one player ship, defined with the other process-wide objects.
extern Ship playerShip;

// Runs the game-over screen, the name entry and a fresh title screen; set by the application,
// called by Ship::TakeDamage when the shields run out.
extern void (*gameOverSequence)();
