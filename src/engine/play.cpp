#include "play.h"

namespace mv {

int pedanticmode = 0;
int mudsucking = 1;

void setpedanticmode() { pedanticmode = 1; }

int setmudsuckingfactor(int n)
{
    if (n <= 0)
        return 0;
    mudsucking = n;
    return 1;
}

} // namespace mv
