/*
 * Turns keyboard, joystick or random input into steering and fire values through the Controller
 * interface. StandardController reads keys first and falls back to the first joystick. Autopilot
 * changes course at random and always fires. LatchedController wraps another controller, so a held
 * direction is reported once and then repeated, and fire is reported only on a press.
 */
#include "engine/controller.h"

#include "engine/random.h"

StandardController* standardController = nullptr;
LatchedController* menuController = nullptr;

float joystickAxis(int reading) {
    // Readings from -8000 to 8000 count as centred. Beyond that the reading is divided by 32767,
    // so 16000 gives about 0.49.
    if (reading >= -8000 && reading <= 8000) return 0;
    return reading / 32767.0f;
}

// The sign is flipped so that pushing the stick up agrees with the up key's +1.
float joystickForward(int reading) { return -joystickAxis(reading); }

StandardController::StandardController() : joystick(nullptr) {
    if (SDL_NumJoysticks() < 1) return;
    joystick = SDL_JoystickOpen(0);
    // A pad with fewer than two axes or no button is closed and ignored.
    if (joystick && (SDL_JoystickNumAxes(joystick) < 2 || SDL_JoystickNumButtons(joystick) < 1)) {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
}

StandardController::~StandardController() {
    if (joystick) SDL_JoystickClose(joystick);
}

float StandardController::xAxis() {
    Uint8* keys = SDL_GetKeyState(nullptr);
    // Keys win over the joystick, and left wins over right.
    if (keys[SDLK_LEFT] || keys[SDLK_a]) return -1;
    if (keys[SDLK_RIGHT] || keys[SDLK_d]) return 1;
    return joystick ? joystickAxis(SDL_JoystickGetAxis(joystick, 0)) : 0;
}

float StandardController::yAxis() {
    Uint8* keys = SDL_GetKeyState(nullptr);
    if (keys[SDLK_UP] || keys[SDLK_w]) return 1;
    if (keys[SDLK_DOWN] || keys[SDLK_s]) return -1;
    return joystick ? joystickForward(SDL_JoystickGetAxis(joystick, 1)) : 0;
}

bool StandardController::fire() {
    Uint8* keys = SDL_GetKeyState(nullptr);
    if (keys[SDLK_RCTRL] || keys[SDLK_LCTRL] || keys[SDLK_RSHIFT] || keys[SDLK_LSHIFT] ||
        keys[SDLK_SPACE] || keys[SDLK_RETURN])
        return true;
    return joystick && SDL_JoystickGetButton(joystick, 0);
}

Autopilot::Autopilot() : x(0), y(0) {}

float Autopilot::xAxis() {
    // About one call in a hundred picks a new value in -1..1.
    if (randomUnit() < 0.01f) x = randomUnit() * 2 - 1;
    return x;
}

float Autopilot::yAxis() {
    // Never forward: the demo craft only ever brakes or backs off.
    if (randomUnit() < 0.01f) y = randomUnit() - 1;
    return y;
}

bool Autopilot::fire() { return true; }

LatchedController::LatchedController(Controller* innerController) : inner(innerController) {
    float x = inner->xAxis();
    float y = inner->yAxis();
    lastFire = inner->fire();
    // A direction already held is not reported until it has been held a while.
    repeatUp = y > 0 ? 10 : 0;
    repeatDown = y < 0 ? 10 : 0;
    repeatLeft = x < 0 ? 10 : 0;
    repeatRight = x > 0 ? 10 : 0;
}

namespace {

// One direction of a latched axis: report at once, then every 11th call.
bool latch(bool held, int& repeat) {
    if (!held) {
        repeat = 0;
        return false;
    }
    if (repeat < 1) {
        repeat = 10;
        return true;
    }
    // The counter runs from 10 down to 0 across the quiet calls, so a held direction reports on
    // calls 1, 12, 23 and so on.
    --repeat;
    return false;
}

}  // namespace

float LatchedController::xAxis() {
    float v = inner->xAxis();
    // Left is checked before right. A released direction resets its counter, so the next press
    // reports at once.
    if (latch(v < 0, repeatLeft)) return v;
    if (latch(v > 0, repeatRight)) return v;
    return 0;
}

float LatchedController::yAxis() {
    float v = inner->yAxis();
    if (latch(v > 0, repeatUp)) return v;
    if (latch(v < 0, repeatDown)) return v;
    return 0;
}

bool LatchedController::fire() {
    bool now = inner->fire();
    // Only a change from released to held counts, so holding fire reports true once.
    bool pressed = now && !lastFire;
    lastFire = now;
    return pressed;
}
