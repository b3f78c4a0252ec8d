#include "menulogic.h"

#include "gamedirs.h"
#include "play.h"
#include "state.h"

#include <cstring>

namespace mv {

int mainmenumove(int selection, int command)
{
    if (command == SOUTH && selection < MENU_QUIT)
        return selection + 1;
    if (command == NORTH && selection > MENU_PLAY)
        return selection - 1;
    return selection;
}

std::string currentsetline(const char* listedname)
{
    std::string line = std::string("Current levelset: ") + listedname;
    if (line.size() >= 60)
        line = line.substr(0, 60) + "...";
    return line;
}

int firstunsolved(const playcontext* context)
{
    for (int i = 0; i < context->levelset.count; ++i)
        if (!hassolution(&context->levelset.levels[i]))
            return i;
    return 0;
}

int startlevelindex(const playcontext* context, int levelnum)
{
    int i = 0;
    while (i < levelnum - 1 && i < context->levelset.count - 1 && !islastinseries(context, i))
        ++i;
    return i;
}

std::string nolevelsetsnotice(const char* datadir)
{
    return "No level sets found. Put level files in " + absolutefolder(datadir) +
           " and start again.";
}

void serieswindow(const gameseries* list, int count, int selection, std::string lines[9])
{
    for (int i = 0; i < 9; ++i) {
        int index = selection - 4 + i;
        if (index < 0 || index >= count || !list[index].name[0])
            lines[i].assign(1, ' ');
        else
            lines[i].assign(list[index].name, strnlen(list[index].name, 25));
    }
}

int seriesmenumove(int selection, int count, int command, int* delay)
{
    *delay = 0;
    switch (command) {
    case SOUTH:
        if (selection < count - 1) {
            *delay = 150;
            return selection + 1;
        }
        return selection;
    case NORTH:
        if (selection > 0) {
            *delay = 150;
            return selection - 1;
        }
        return selection;
    case WEST:
    case CMD_PREV_10:
        *delay = 150;
        return selection - 9 < 0 ? 0 : selection - 9;
    case EAST:
    case CMD_NEXT_10:
        *delay = 150;
        return selection + 9 > count - 1 ? (count > 0 ? count - 1 : 0) : selection + 9;
    default:
        return selection;
    }
}

} // namespace mv
