# Run by `cmake --install` last: tells the desktop of the new entry and icons at once, as a
# package manager's triggers do, where the desktop's tools are installed. A package is
# staged under DESTDIR, where the target system's own triggers do this instead.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
find_program(update_desktop_database update-desktop-database)
if(update_desktop_database)
    execute_process(COMMAND "${update_desktop_database}" -q "${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications"
        OUTPUT_QUIET ERROR_QUIET)
endif()
# The hicolor folder of a user's prefix has no theme index; the cache is made all the same (-t).
find_program(gtk_update_icon_cache gtk-update-icon-cache)
if(gtk_update_icon_cache)
    execute_process(COMMAND "${gtk_update_icon_cache}" -q -t -f "${CMAKE_INSTALL_PREFIX}/${DATADIR}/icons/hicolor"
        OUTPUT_QUIET ERROR_QUIET)
endif()
