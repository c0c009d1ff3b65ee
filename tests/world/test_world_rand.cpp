// The scripted rand() of scripted_rand.h: this definition takes the place of
// the C library's in the whole test program.
#include "scripted_rand.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <deque>

namespace {

std::deque<int>& queue()
{
    static std::deque<int> q;
    return q;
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
        queue().push_back(k * (RAND_MAX / 32768 + 1));
}

void queueUnitsRepeated(int k, int n)
{
    for (int i = 0; i < n; ++i)
        queue().push_back(k * (RAND_MAX / 32768 + 1));
}

int clearRandQueue()
{
    int left = (int)queue().size();
    queue().clear();
    return left;
}
