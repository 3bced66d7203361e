# The Windows program: one static harumo.exe that needs no DLL beside the system's.
add_executable(harumo WIN32
  main_win32.cpp
  ${PROJECT_SOURCE_DIR}/window/win32/harumo.rc
)
target_link_libraries(harumo PRIVATE harumo_win32 harumo_warnings)
target_link_options(harumo PRIVATE -municode $<$<CONFIG:Release,MinSizeRel>:-s>)
# The resource script finds the icon and the manifest by name.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/window/win32/harumo.rc APPEND PROPERTY
  INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/window/win32 ${PROJECT_SOURCE_DIR}/assets/icons)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/window/win32/harumo.rc APPEND PROPERTY
  OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/window/win32/harumo.exe.manifest
                 ${PROJECT_SOURCE_DIR}/assets/icons/harumo.ico)
