#!/bin/sh
# The linker runs this for each symbol it cannot find (--error-handling-script): the desktop game
# opens SDL's library at run time instead of linking it, so an SDL function the game starts
# calling needs its line in the list of src/app/sdl_library.cpp.
[ "$1" = undefined-symbol ] || exit 0
case "$2" in
  SDL_*)
    echo "$2 is an SDL function the game does not open yet: the desktop build loads SDL's library at run time;" \
         "add a line for $2 to ROVER_SDL_FUNCTIONS in src/app/sdl_library.cpp" >&2
    ;;
esac
exit 0
