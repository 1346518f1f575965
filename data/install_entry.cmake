# Run by `cmake --install`, once the prefix is known: writes the desktop entry naming the
# installed program by its absolute path, so that the desktop starts this very program
# whatever PATH the session was given (one started before ~/.local/bin existed has none).
# Given: ENTRY_TEMPLATE (the entry, the id already in it), ENTRY_NAME, BINDIR and DATADIR. It is
# written straight into place: two installs into two prefixes at once must not share a file.
set(binary "${CMAKE_INSTALL_PREFIX}/${BINDIR}/pixolo")
if(NOT IS_ABSOLUTE "${binary}")
    get_filename_component(binary "${binary}" ABSOLUTE)
endif()
# TryExec is a plain string, where a backslash is written twice. Exec is a command line: a
# word with a reserved character goes in double quotes, inside which ", `, $ and \ take a
# backslash; then the string rule doubles every backslash; % is written twice.
string(REPLACE "\\" "\\\\" PIXOLO_TRY_EXEC "${binary}")
set(PIXOLO_EXEC "${binary}")
if(NOT binary MATCHES "^[A-Za-z0-9/._+-]+$")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" PIXOLO_EXEC "${binary}")
    string(REPLACE "\\" "\\\\" PIXOLO_EXEC "\"${PIXOLO_EXEC}\"")
endif()
string(REPLACE "%" "%%" PIXOLO_EXEC "${PIXOLO_EXEC}")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications/${ENTRY_NAME}")
message(STATUS "Installing: ${entry}")
configure_file("${ENTRY_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
