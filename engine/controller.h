#pragma once
#include <SDL/SDL.h>

class Controller {
public:
    virtual ~Controller() {}
    virtual float xAxis() = 0;   // -1 left .. +1 right
    virtual float yAxis() = 0;   // +1 up .. -1 down
    virtual bool fire() = 0;
};

class StandardController : public Controller {
public:
    StandardController();
    ~StandardController() override;
    StandardController(const StandardController&) = delete;
    StandardController& operator=(const StandardController&) = delete;
    float xAxis() override;
    float yAxis() override;
    bool fire() override;

    SDL_Joystick* joystick;
};

class Autopilot : public Controller {
public:
    Autopilot();
    float xAxis() override;
    float yAxis() override;
    bool fire() override;

    float x, y;
};

// Menu input: a held direction repeats every 11th call, fire reports the press.
class LatchedController : public Controller {
public:
    explicit LatchedController(Controller* inner);
    float xAxis() override;
    float yAxis() override;
    bool fire() override;

    Controller* inner;
    bool lastFire;
    int repeatLeft, repeatRight, repeatUp, repeatDown;
};

// A joystick reading (-32768..32767) as an axis value: 0 inside the dead
// zone of 8000, otherwise reading / 32767.
float joystickAxis(int reading);
// Axis 1 as yAxis: SDL reads a stick pushed forward as negative, and
// forward is up.
float joystickForward(int reading);

extern StandardController* standardController;
extern LatchedController* menuController;
