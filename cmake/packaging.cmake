# Install rules and the packages: a .deb on Linux, a portable zip for Windows.
# Everything of ours goes to the component "harumo", and the packages take only that component, so
# whatever a dependency brings along never ends up in them.
include(GNUInstallDirs)

set(HARUMO_COMPONENT harumo)

if(WIN32)
  # Portable: the exe sits at the top of the unpacked folder, with date.ini beside it.
  if(TARGET harumo)
    install(TARGETS harumo RUNTIME DESTINATION . COMPONENT ${HARUMO_COMPONENT})
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .
          COMPONENT ${HARUMO_COMPONENT})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt
          COMPONENT ${HARUMO_COMPONENT})
else()
  if(TARGET harumo)
    install(TARGETS harumo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            COMPONENT ${HARUMO_COMPONENT})
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/harumo.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${HARUMO_COMPONENT})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/org.harumo.harumo.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${HARUMO_COMPONENT})
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/harumo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME harumo.png COMPONENT ${HARUMO_COMPONENT})
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/harumo.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          COMPONENT ${HARUMO_COMPONENT})
  # Debian keeps the licence of every package as its copyright file.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright
          COMPONENT ${HARUMO_COMPONENT})
endif()

set(CPACK_PACKAGE_NAME harumo)
set(CPACK_PACKAGE_VENDOR "harumo developers")
set(CPACK_PACKAGE_CONTACT "harumo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Twenty text snippets at hand beside the clipboard")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${HARUMO_COMPONENT};/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME
      "harumo-${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Without a font that has Japanese, the title and the hints show empty boxes.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
  # CPack puts the summary above this as the description's first line.
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
         "One narrow window that stays above all other windows and shows twenty rows.\n"
         "Each row keeps one text: one click copies it to the clipboard, another takes\n"
         "the clipboard's text into it. Rows can be locked, the window hides into the\n"
         "tray, and the rows are kept across restarts.")
endif()

include(CPack)
