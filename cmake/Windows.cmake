# The Windows build (cross-built with mingw-w64): plivona.exe
# with its icon and version resource, the zip, and the tests that run under
# Wine (CMAKE_CROSSCOMPILING_EMULATOR).

if(PLIVONA_WITH_QT)
  # The application icon: the pictures the program draws for its icon,
  # drawn by the host build's plivona_write_icons (PLIVONA_ICON_PNG_DIR holds
  # <size>x<size>/apps/plivona.png).  Without them the executable has none.
  set(PLIVONA_ICON_PNG_DIR "" CACHE PATH "Host-drawn icon pictures for plivona.ico")
  set(PLIVONA_RC_ICON "")
  if(PLIVONA_ICON_PNG_DIR AND EXISTS ${PLIVONA_ICON_PNG_DIR}/32x32/apps/plivona.png)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(icon_pngs "")
    foreach(size 16 32 48 256)
      if(EXISTS ${PLIVONA_ICON_PNG_DIR}/${size}x${size}/apps/plivona.png)
        list(APPEND icon_pngs ${PLIVONA_ICON_PNG_DIR}/${size}x${size}/apps/plivona.png)
      endif()
    endforeach()
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/png2ico.py
      ${CMAKE_CURRENT_BINARY_DIR}/plivona.ico ${icon_pngs} COMMAND_ERROR_IS_FATAL ANY)
    set(PLIVONA_RC_ICON "1 ICON \"${CMAKE_CURRENT_BINARY_DIR}/plivona.ico\"")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/app/platform/win32/plivona.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/plivona.rc @ONLY)
  add_executable(plivona WIN32 app/main.cpp ${CMAKE_CURRENT_BINARY_DIR}/plivona.rc)
  target_link_libraries(plivona PRIVATE plivona_ui plivona_system)
  # One executable, no DLLs beside it.  Its sections lie on page boundaries
  # in the file, so that Wine maps them from it, as Windows does, rather
  # than reading the whole image (about 18 MB) into the process's own memory.
  target_link_options(plivona PRIVATE -static -s -Wl,--file-alignment=0x1000)

  install(TARGETS plivona RUNTIME DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/data/pv11.pvh ${CMAKE_SOURCE_DIR}/data/sliv.scf
    ${CMAKE_SOURCE_DIR}/data/Config.pv DESTINATION .)
  # The licences beside the program, with Windows line ends: Plivona's
  # (GPL-3.0-or-later), the LGPL-3.0 under which the Qt linked into
  # plivona.exe is used, and a notice saying so and where Qt's source is.
  set(PLIVONA_QT_VERSION ${Qt6_VERSION})
  foreach(doc "LICENSE:LICENSE.txt" "packaging/windows/LGPL-3:Qt-LGPL-3.txt"
              "packaging/windows/NOTICE.txt.in:NOTICE.txt")
    string(REPLACE ":" ";" doc "${doc}")
    list(GET doc 0 from)
    list(GET doc 1 to)
    configure_file(${CMAKE_SOURCE_DIR}/${from} ${CMAKE_CURRENT_BINARY_DIR}/licences/${to}
      @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/licences/${to} DESTINATION .)
  endforeach()
  set(CPACK_PACKAGE_NAME Plivona)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR "Plivona team")
  set(PLIVONA_WIN_PACKAGE plivona-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_FILE_NAME ${PLIVONA_WIN_PACKAGE})
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

  # The installer (makensis): the program goes to Program Files, which its
  # users cannot write.  Plivona keeps its files in its current folder, so
  # the installing user's menu entry starts it in that user's own folder,
  # %APPDATA%\Plivona, where the delivered files are copied when they are
  # missing; a file there is never overwritten, so settings survive a new
  # install.  The entry is the installing user's only: another user's
  # folder would not be theirs.
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Plivona)
  # A 64-bit installer for the 64-bit program (makensis makes 32-bit ones
  # unless told).
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_PACKAGE_NAME Plivona)
  set(CPACK_NSIS_DISPLAY_NAME "Plivona ${PROJECT_VERSION}")
  set(CPACK_NSIS_INSTALLED_ICON_NAME plivona.exe)
  set(CPACK_NSIS_CONTACT ${PLIVONA_CONTACT_ADDRESS})
  # The installer shows Plivona's licence; the GPL asks for no acceptance,
  # so the page goes on with "Next" rather than "I Agree".  (Single quotes:
  # double ones would not survive CPackConfig.cmake.)
  set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/licences/LICENSE.txt)
  string(APPEND CPACK_NSIS_DEFINES "
!define MUI_LICENSEPAGE_TEXT_TOP 'Plivona is free software, under the GNU GPL version 3 or later.'
!define MUI_LICENSEPAGE_TEXT_BOTTOM 'You need not accept this licence to use Plivona: it sets the terms for copying and changing it. The licence of Qt, which is built into Plivona, is installed beside it (NOTICE.txt).'
!define MUI_LICENSEPAGE_BUTTON '$(^NextBtn)'")
  set(CPACK_NSIS_CREATE_ICONS_EXTRA [=[
  SetShellVarContext current
  CreateDirectory '$APPDATA\\Plivona'
  IfFileExists '$APPDATA\\Plivona\\Config.pv' +2
  CopyFiles /SILENT '$INSTDIR\\Config.pv' '$APPDATA\\Plivona'
  IfFileExists '$APPDATA\\Plivona\\pv11.pvh' +2
  CopyFiles /SILENT '$INSTDIR\\pv11.pvh' '$APPDATA\\Plivona'
  IfFileExists '$APPDATA\\Plivona\\sliv.scf' +2
  CopyFiles /SILENT '$INSTDIR\\sliv.scf' '$APPDATA\\Plivona'
  CreateDirectory '$SMPROGRAMS\\$STARTMENU_FOLDER'
  SetOutPath '$APPDATA\\Plivona'
  CreateShortCut '$SMPROGRAMS\\$STARTMENU_FOLDER\\Plivona.lnk' '$INSTDIR\\plivona.exe'
  SetOutPath '$INSTDIR'
  StrCmp $SV_ALLUSERS 'AllUsers' 0 +2
  SetShellVarContext all]=])
  # The installer always runs elevated, so the uninstaller's other entries
  # are the machine's.
  set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[
  SetShellVarContext current
  Delete '$SMPROGRAMS\\$MUI_TEMP\\Plivona.lnk'
  RMDir '$SMPROGRAMS\\$MUI_TEMP'
  SetShellVarContext all]=])
  include(CPack)
endif()

if(PLIVONA_TESTS)
  enable_testing()
  add_subdirectory(tests/win32)
  if(PLIVONA_WITH_QT)
    add_test(NAME win32_package_zip COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/test_windows_zip.sh
      ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PLIVONA_QT_VERSION})
    set_tests_properties(win32_package_zip PROPERTIES TIMEOUT 300)
  endif()
endif()

# The memory yardstick of bench/wine-memory.sh.
if(PLIVONA_WITH_QT AND PLIVONA_BENCH)
  add_subdirectory(bench)
endif()
