# The browser build (emcmake cmake): the game, its content and the page as index.html,
# index.js, index.wasm and index.data. Desktop backends are left out and the Web*.cpp ones
# put in; game/ is the same. Bullet comes from TT_WEB_DEPS (scripts/setup-web.sh builds it).
set(TT_WEB_DEPS "$ENV{HOME}/.cache/tosstide" CACHE PATH "where scripts/setup-web.sh put Bullet for WebAssembly")
set(bullet ${TT_WEB_DEPS}/bullet-wasm)
if(NOT EXISTS ${bullet}/lib/libBulletDynamics.a)
  message(FATAL_ERROR "no Bullet for WebAssembly in ${bullet}: run scripts/setup-web.sh")
endif()

# Header-only libraries from Debian, seen alone (all of /usr/include would hide emscripten's libc).
set(headers ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${headers})
foreach(folder nlohmann stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup-web.sh")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${headers}/${folder} SYMBOLIC)
endforeach()

file(GLOB_RECURSE sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/app/*.cpp)
# The desktop's backends, for which the browser build has its Web*.cpp.
set(desktopOnly
  platform/input/SdlInput.cpp platform/render/Window.cpp platform/render/FreeTypeFace.cpp
  platform/render/FallbackFace.cpp
  platform/render/PngReader.cpp platform/render/PngWriter.cpp platform/haptics/SdlRumble.cpp
  platform/audio/OpenAlAudio.cpp platform/audio/AudioClip.cpp
  platform/store/SqliteStore.cpp platform/store/StoreSalvage.cpp platform/store/WalCheckpointer.cpp
  app/main.cpp app/session/DesktopBackends.cpp)
foreach(file ${desktopOnly})
  list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
endforeach()

set(fontFile /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# Pictures content names by their place in the system (the flags package), packed at that place.
set(systemPictures)
file(GLOB_RECURSE contentJson CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
foreach(file ${contentJson})
  file(READ ${file} text)
  string(REGEX MATCHALL "/usr/share/[A-Za-z0-9_./-]+\\.png" found "${text}")
  list(APPEND systemPictures ${found})
endforeach()
list(REMOVE_DUPLICATES systemPictures)
set(pictureOptions)
foreach(picture ${systemPictures})
  if(NOT EXISTS ${picture})
    message(FATAL_ERROR "content names ${picture}, which is not installed: run scripts/setup-web.sh")
  endif()
  list(APPEND pictureOptions "SHELL:--preload-file ${picture}@${picture}")
endforeach()
add_executable(tosstide_web ${sources})
set_target_properties(tosstide_web PROPERTIES OUTPUT_NAME index SUFFIX ".js")
target_include_directories(tosstide_web PRIVATE ${CMAKE_SOURCE_DIR})
# Stand-ins for headers emscripten 3.1.6 lacks (libepoxy's, <coroutine>).
target_include_directories(tosstide_web SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/web/compat)
target_include_directories(tosstide_web SYSTEM PRIVATE ${bullet}/include ${headers})
target_compile_options(tosstide_web PRIVATE -fexceptions)
target_compile_definitions(tosstide_web PRIVATE TT_CONTENT_DIR="/content")
target_link_libraries(tosstide_web PRIVATE
  ${bullet}/lib/libBulletDynamics.a ${bullet}/lib/libBulletCollision.a ${bullet}/lib/libLinearMath.a)
target_link_options(tosstide_web PRIVATE
  -fexceptions -lopenal
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tt_dump_frame,_tt_dump_run,_tt_vibration_patterns,_tt_widget_centre -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${fontFile}@${fontFile}"
  ${pictureOptions}
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/store.js")
set_property(TARGET tosstide_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/store.js)
# The page loads index.js itself, after checking for WebGL 2. What is served is site/: the
# shipped files only, with the service worker and each file pre-compressed (tools/webship.py).
set(pageFiles web/index.html web/sw.js web/manifest.webmanifest web/icons/icon-192.png web/icons/icon-512.png
  web/icons/apple-touch-icon.png tools/webship.py)
list(TRANSFORM pageFiles PREPEND ${CMAKE_SOURCE_DIR}/)
set_property(TARGET tosstide_web APPEND PROPERTY LINK_DEPENDS ${pageFiles})
add_custom_command(TARGET tosstide_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/webship.py ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/site)
file(GLOB_RECURSE contentFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET tosstide_web APPEND PROPERTY LINK_DEPENDS ${contentFiles})
