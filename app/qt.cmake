# The Qt program. It finds date.ini in its own folder, so tests run it from a copy.
find_package(Qt6 REQUIRED COMPONENTS Widgets LinguistTools)
find_package(Fontconfig REQUIRED)
find_package(Threads REQUIRED)
find_package(X11 REQUIRED)
add_executable(harumo main_qt.cpp quit_signals.cpp guarded_application.cpp font_warm_up.cpp
                      bus_search.cpp qt_command_line.cpp display_choice.cpp start_phrases.cpp
                      plugins_ahead.cpp)
set_target_properties(harumo PROPERTIES AUTOMOC ON)
target_link_libraries(harumo PRIVATE harumo_qt Fontconfig::Fontconfig Threads::Threads X11::xcb
                                     harumo_warnings)

# The window's words are written in English; window/qt/translations holds the other languages,
# built into the program (window/qt/ui_language.cpp picks one).
qt_add_translations(harumo
  TS_FILES ${PROJECT_SOURCE_DIR}/window/qt/translations/harumo_ja.ts
  RESOURCE_PREFIX /harumo/i18n
)
