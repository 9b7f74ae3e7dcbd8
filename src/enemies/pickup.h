#pragma once
// What a dead alien may leave behind: it waits where it fell and gives its effect to the player
// ship on contact, or goes when its time is up.

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/bitmap.h"

class Canvas;

class Pickup {
public:
    virtual ~Pickup() = default;
    Pickup(const Pickup&) = delete;
    Pickup& operator=(const Pickup&) = delete;

    virtual void Draw(Canvas& canvas) = 0;
    // Gives the pickup's effect to the player ship.
    virtual void Apply() = 0;

    void Erase(Canvas& canvas) const;
    // True when the ship touched it: it has then been applied and erased. Boxes that only meet
    // at an edge do not touch.
    bool CheckCollected(Canvas& canvas);
    // True when its lifetime has run out: it has then been erased.
    bool CheckExpired(Canvas& canvas);

    std::uint32_t spawnTick;
    int lifetime = 0;
    int x;
    int y;
    raster::Rect spriteRect{};

protected:
    Pickup(int x, int y);
};

// A picture with the mask made for it; each pickup loads and owns its own.
struct PickupPicture {
    raster::Bitmap bitmap;
    raster::Bitmap mask;
    void Load(Canvas& canvas, const char* file, const raster::Rect& rect);
    void Draw(Canvas& canvas, int x, int y, const raster::Rect& rect) const;
};

// Unlocks one combination of two weapons, chosen at random; shows both weapons' icons.
class ComboUpgrade : public Pickup {
public:
    ComboUpgrade(Canvas& canvas, int x, int y);
    void Draw(Canvas& canvas) override;
    void Apply() override;

    int combo;  // a combination WeaponMode, 4 to 8
    PickupPicture firstIcon;
    PickupPicture secondIcon;
};

// Makes a LimitBreak ready at once.
class FreeLimitBreak : public Pickup {
public:
    FreeLimitBreak(Canvas& canvas, int x, int y);
    void Draw(Canvas& canvas) override;
    void Apply() override;

    PickupPicture picture;
};

// Two shield points.
class ShieldsUpgrade : public Pickup {
public:
    ShieldsUpgrade(Canvas& canvas, int x, int y);
    void Draw(Canvas& canvas) override;
    void Apply() override;

    PickupPicture picture;
};

// The pickups lying in the play area, owned by the list.
extern std::vector<std::unique_ptr<Pickup>> pickupList;

void AddPickup(std::unique_ptr<Pickup> pickup);
// Draws each pickup and tests it for contact, then for expiry; one that goes is destroyed at once.
void UpdatePickups(Canvas& canvas);
void ClearPickups();
