# The POSIX adapters, which need no X server: the settings files and the
# store over them, the locale, the clocks, telling the user on standard
# error, the screen size the front end found, and --show/--set. Included
# by cmake/linux.cmake; vexo_posix_sanitized goes with the sanitized core.
set(VEXO_POSIX_SOURCES
    reg_text.cpp
    file_replace.cpp
    settings_places.cpp
    settings_store.cpp
    settings_command.cpp
    locale.cpp
    clock.cpp
    tell_user.cpp
    screen.cpp
)
list(TRANSFORM VEXO_POSIX_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
vexo_twin_library(vexo_posix ${VEXO_POSIX_SOURCES})
