// The scripted rand() of support/scripted_rand.h: this definition takes the
// place of the C library's in every test program built with it, so it lives
// outside the support library and only the programs that queue rand()
// results link it, once each.
#include "support/scripted_rand.h"

#include <dlfcn.h>

#include <cstdlib>
#include <deque>

namespace {

std::deque<int>& queue()
{
    static std::deque<int> q;
    return q;
}

int unitStep(int k)
{
    return k * (RAND_MAX / 32768 + 1);
}

}  // namespace

extern "C" int rand()
{
    if (!queue().empty()) {
        int v = queue().front();
        queue().pop_front();
        return v;
    }
    static int (*libcRand)() = reinterpret_cast<int (*)()>(dlsym(RTLD_NEXT, "rand"));
    return libcRand();
}

void queueRand(std::initializer_list<int> values)
{
    for (int v : values)
        queue().push_back(v);
}

void queueUnits(std::initializer_list<int> steps)
{
    for (int k : steps)
        queue().push_back(unitStep(k));
}

void queueUnitsRepeated(int k, int n)
{
    for (int i = 0; i < n; ++i)
        queue().push_back(unitStep(k));
}

int clearRandQueue()
{
    int left = (int)queue().size();
    queue().clear();
    return left;
}
