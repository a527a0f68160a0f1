# The POSIX adapters, which need no X server: the settings files and the
# store over them, the locale, the X colour database, telling the user on
# standard error, the screen size the front end found, --show/--set and
# --fine-tune, the millisecond clock; and, as a library of its own, the
# rest of the clock port on the system's clocks, so that a test build of
# the commands can take a fake clock in its place. Included by
# cmake/linux.cmake; the _sanitized twins go with the sanitized core.
set(VEXO_POSIX_SOURCES
    reg_text.cpp
    settings_files.cpp
    settings_places.cpp
    settings_store.cpp
    settings_command.cpp
    finetune_command.cpp
    capabilities.cpp
    locale.cpp
    clock_fields.cpp
    tell_user.cpp
    colour_names.cpp
    screen.cpp
    invocation.cpp
    saver_loop.cpp
)
list(TRANSFORM VEXO_POSIX_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
vexo_twin_library(vexo_posix ${VEXO_POSIX_SOURCES})
vexo_twin_library(vexo_posix_clock ${CMAKE_CURRENT_LIST_DIR}/clock.cpp)
