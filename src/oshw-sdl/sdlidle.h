// The wait of a menu between two polls that found nothing to do. Menus poll
// input(0) in a loop; without a pause between empty polls that loop would
// keep a core busy for nothing. One call is one 10 ms sleep with the sound
// update hook before it, on the timer's clock, like every other wait.
// The front end's menus call it through the platform record.
#pragma once

namespace mv {

void idlewait();

} // namespace mv
