#pragma once

// Uniform float in [0, 1) with 15-bit steps, whatever RAND_MAX is: the game's
// rand() / 32768 draws all go through here. rand() % n draws stay as they are.
float randomUnit();
