#pragma once
#include <cstddef>
#include <new>
#include "world/agent.h"
#include "world/vec2.h"

class Controller;
class Weapon;
class SuperQuorvexPower;

// The craft the user flies. One per game: a local object of its owner, never
// pooled and never put into a World list (its refCount stays 0).
class Player : public Agent {
public:
    // An Autopilot when autopilot is set, else a StandardController.
    explicit Player(bool autopilot);
    // Takes ownership of the given controller (tests and scripted play).
    explicit Player(Controller* controller);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    // Never from the agent pool, even when made with new.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p) { ::operator delete(p); }

    void update() override;
    void draw() override;

    void explode();
    void addScore(int points);
    void addLife();
    void upgradeWeapon();
    void giveSuperWeapon();
    int getScore() const { return score; }
    int getLives() const { return lives; }
    void resetPosition();
    void respawn();
    void setWeapon(int level);
    // One tick of motion with an exact reflection at the arena wall.
    void move();

    Controller* controller;
    float angularVelocity;   // radians per tick, positive turns clockwise
    Vec2 velocity;           // units per tick
    int score;
    int lives;               // spare lives
    int weaponLevel;         // 0 single, 1 double, 2 triple laser
    Weapon* weapon;          // never null
    SuperQuorvexPower* superWeapon;   // null unless a super pick-up is running
};

extern Player* currentPlayer;
// Set by the game on its second pass: the craft is twice the size.
extern bool bigShipMode;
