# The Qt program. It finds date.ini in its own folder, so tests run it from a copy.
find_package(Qt6 REQUIRED COMPONENTS Widgets LinguistTools)
find_package(Fontconfig REQUIRED)
find_package(Threads REQUIRED)
find_package(X11 REQUIRED)
add_executable(harumo main_qt.cpp quit_signals.cpp guarded_application.cpp font_warm_up.cpp
                      bus_search.cpp qt_command_line.cpp display_choice.cpp start_phrases.cpp
                      plugins_ahead.cpp)
set_target_properties(harumo PROPERTIES AUTOMOC ON)
# The functions a start runs, listed by bench/qt/startup_order.py, are laid out together: the
# start then maps about half as many pages of the program. Names the program no longer has are
# passed over. Only LLVM's linker takes such a list; without it the program links as usual.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" HARUMO_HAS_LLD)
if(HARUMO_HAS_LLD)
  target_link_options(harumo PRIVATE -fuse-ld=lld
                      "LINKER:--symbol-ordering-file=${CMAKE_CURRENT_SOURCE_DIR}/startup_order.txt"
                      "LINKER:--no-warn-symbol-ordering")
  set_property(TARGET harumo APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_CURRENT_SOURCE_DIR}/startup_order.txt)
endif()
target_link_libraries(harumo PRIVATE harumo_qt Fontconfig::Fontconfig Threads::Threads X11::xcb
                                     harumo_warnings)

# The window's words are written in English; window/qt/translations holds the other languages,
# built into the program (window/qt/ui_language.cpp picks one).
qt_add_translations(harumo
  TS_FILES ${PROJECT_SOURCE_DIR}/window/qt/translations/harumo_ja.ts
  RESOURCE_PREFIX /harumo/i18n
)
