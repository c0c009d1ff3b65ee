#pragma once
// rand() for the world and enemy tests: values queued here come out first, in order;
// with the queue empty the C library's generator answers as usual.
#include <initializer_list>

// Queues raw rand() results.
void queueRand(std::initializer_list<int> values);
// Queues results that randomUnit() turns into k / 32768 for each k (0..32767).
void queueUnits(std::initializer_list<int> steps);
// Queues n results that randomUnit() turns into k / 32768.
void queueUnitsRepeated(int k, int n);
// Forgets whatever is still queued; answers how many were left.
int clearRandQueue();
