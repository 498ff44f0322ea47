# Run by CPack on the staged files before it makes the Debian package: Debian
# keeps the binaries of games in /usr/games (its policy on games), while a
# plain `cmake --install` puts the game in bin/ with the authors' tools. The
# game finds its data the same way from either folder, as both sit beside
# share/.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${staged}/bin/velquor")
  message(FATAL_ERROR "the staged package has no ${staged}/bin/velquor")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/velquor" "${staged}/games/velquor")
