# The web build's programs, linked by Emscripten:
# - quenna: the game for a web page (quenna.js, quenna.wasm and the asset pack
#   quenna.data), put with our page into ${CMAKE_BINARY_DIR}/site;
# - quenna-node: the same game and headless runner under node, on the real
#   file system, which the tests run the plays with.
# The asset pack is QUENNA_WEB_ASSETS, made by the native build's asset tool.
set(QUENNA_WEB_PLATFORM ${PROJECT_SOURCE_DIR}/engine/platform/web)
set(QUENNA_WEB_SITE ${CMAKE_BINARY_DIR}/site)

# SDL's audio and timers call into these JavaScript helpers, which Emscripten
# leaves out unless asked. A response file keeps the '$' from ninja.
set(sdl_functions ${CMAKE_BINARY_DIR}/sdl-library-functions.rsp)
file(WRITE ${sdl_functions} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

set(node_options -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sUSE_SDL=0 "@${sdl_functions}")

if(NOT EXISTS ${QUENNA_WEB_ASSETS}/sounds)
  message(FATAL_ERROR "No asset pack in ${QUENNA_WEB_ASSETS}: build the native one first "
    "(cmake --build --preset default --target quenna_assets_pack), or point QUENNA_WEB_ASSETS "
    "at a pack")
endif()

if(TARGET quenna)
  add_executable(quenna-node ${PROJECT_SOURCE_DIR}/app/main.cpp)
  target_link_libraries(quenna-node PRIVATE quenna_game quenna_desktop)
  target_link_options(quenna-node PRIVATE ${node_options})

  # The page calls main on its start tap (the tap that lets sound play),
  # with the asset pack at /assets and the writable directory at /data. The
  # tests reach the file system too, to run the headless runner in the page.
  target_link_options(quenna PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sUSE_SDL=0 "@${sdl_functions}"
    -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=callMain,FS
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--pre-js ${QUENNA_WEB_PLATFORM}/persistent_store.js"
    "SHELL:--js-library ${QUENNA_WEB_PLATFORM}/library_persistent_sync.js"
    "SHELL:--preload-file ${QUENNA_DEFAULT_ASSETS}@/assets")
  # A changed pack is packed again: the link depends on every file in it.
  file(GLOB_RECURSE pack_files CONFIGURE_DEPENDS ${QUENNA_WEB_ASSETS}/*)
  set_property(TARGET quenna APPEND PROPERTY LINK_DEPENDS
    ${QUENNA_WEB_PLATFORM}/persistent_store.js
    ${QUENNA_WEB_PLATFORM}/library_persistent_sync.js
    ${pack_files})

  set(page ${PROJECT_SOURCE_DIR}/web/index.html)
  add_custom_command(
    OUTPUT ${QUENNA_WEB_SITE}/index.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUENNA_WEB_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} $<TARGET_FILE:quenna>
            $<TARGET_FILE_DIR:quenna>/quenna.wasm $<TARGET_FILE_DIR:quenna>/quenna.data
            ${QUENNA_WEB_SITE}
    DEPENDS quenna ${page}
    COMMENT "Putting the web page together in ${QUENNA_WEB_SITE}"
    VERBATIM)
  add_custom_target(quenna_web_site ALL DEPENDS ${QUENNA_WEB_SITE}/index.html)
endif()
