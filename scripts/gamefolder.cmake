# Lays out the game folder: the game, its res/ and music/ from the generated
# assets, and data/ with the compiled level pack. The marker
# file .complete is removed first and written last, so a folder without it is
# never taken for a finished one.
file(REMOVE ${GAME}/.complete)
file(REMOVE_RECURSE ${GAME}/res ${GAME}/music)
file(MAKE_DIRECTORY ${GAME})
# The game writes a configuration file per level pack into sets/ (it does
# not make the folder itself) and keeps its solutions in save/; whatever a
# player has there stays.
file(MAKE_DIRECTORY ${GAME}/sets ${GAME}/save)
file(COPY ${ASSETS}/res ${ASSETS}/music DESTINATION ${GAME})
file(COPY_FILE ${MORVANE} ${GAME}/morvane)
file(COPY_FILE ${SOURCE}/CREDITS ${GAME}/CREDITS)
if(EXISTS /usr/share/doc/fonts-spleen/copyright)
  file(COPY_FILE /usr/share/doc/fonts-spleen/copyright ${GAME}/CREDITS-fonts-spleen)
endif()
file(MAKE_DIRECTORY ${GAME}/data)
file(COPY_FILE ${LEVELPACK} ${GAME}/data/lumos.dat)
file(WRITE ${GAME}/.complete "")
