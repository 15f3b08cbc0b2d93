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

# The first package's font: the label font's Latin letters, punctuation and the signs content
# writes (a few per cent of it); the whole font comes with the later package, and the renderer
# takes it then.
set(fontFile /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(firstFont ${CMAKE_BINARY_DIR}/first-font/DejaVuSans-Bold.ttf)
set(firstFontPacked /fonts/first/DejaVuSans-Bold.ttf)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/first-font)
execute_process(COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/webcontent.py glyphs ${CMAKE_SOURCE_DIR}/content
  OUTPUT_VARIABLE contentGlyphs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE glyphResult)
if(NOT glyphResult EQUAL 0)
  message(FATAL_ERROR "tools/webcontent.py could not list the content's characters")
endif()
execute_process(COMMAND /usr/bin/python3 -m fontTools.subset ${fontFile}
  "--unicodes=U+0020-007E,U+00A0-017F,U+2013-2014,U+2018-201E,U+2022,U+2026,U+20AC,${contentGlyphs}" --no-hinting
  --output-file=${firstFont} RESULT_VARIABLE subsetResult ERROR_QUIET)
if(NOT subsetResult EQUAL 0)
  message(FATAL_ERROR "fontTools could not cut the first package's font: run scripts/setup-web.sh (python3-fonttools)")
endif()
# The first package holds what the start screen and the first race need; the rest (other
# levels, the shop, music, flags) tools/webship.py packs for the page to fetch after the first
# frame (tools/webcontent.py draws the line). Any content file's change is a new split.
execute_process(COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/webcontent.py first ${CMAKE_SOURCE_DIR}/content
  OUTPUT_VARIABLE firstFiles RESULT_VARIABLE splitResult)
if(NOT splitResult EQUAL 0)
  message(FATAL_ERROR "tools/webcontent.py could not split the content")
endif()
string(REPLACE "\n" ";" firstFiles "${firstFiles}")
set(firstPackage)
foreach(file ${firstFiles})
  if(file)
    list(APPEND firstPackage "SHELL:--preload-file ${file}")
  endif()
endforeach()
file(GLOB_RECURSE contentFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${contentFiles} ${CMAKE_SOURCE_DIR}/tools/webcontent.py)
add_executable(tosstide_web ${sources})
set_target_properties(tosstide_web PROPERTIES OUTPUT_NAME index SUFFIX ".js")
target_include_directories(tosstide_web PRIVATE ${CMAKE_SOURCE_DIR})
# Stand-ins for headers emscripten 3.1.6 lacks (libepoxy's, <coroutine>).
target_include_directories(tosstide_web SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/web/compat)
target_include_directories(tosstide_web SYSTEM PRIVATE ${bullet}/include ${headers})
target_compile_options(tosstide_web PRIVATE -fexceptions)
target_compile_definitions(tosstide_web PRIVATE TT_CONTENT_DIR="/content" TT_FIRST_FONT="${firstFontPacked}")
target_link_libraries(tosstide_web PRIVATE
  ${bullet}/lib/libBulletDynamics.a ${bullet}/lib/libBulletCollision.a ${bullet}/lib/libLinearMath.a)
target_link_options(tosstide_web PRIVATE
  -fexceptions -lopenal
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tt_dump_frame,_tt_dump_run,_tt_vibration_patterns,_tt_widget_centre -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,FS
  ${firstPackage}
  "SHELL:--preload-file ${firstFont}@${firstFontPacked}"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/store.js")
set_property(TARGET tosstide_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/store.js)
# The page loads index.js itself, after checking for WebGL 2. What is served is site/: the
# shipped files only, with the service worker and each file pre-compressed (tools/webship.py).
set(pageFiles web/index.html web/sw.js web/manifest.webmanifest web/icons/icon-192.png web/icons/icon-512.png
  web/icons/apple-touch-icon.png tools/webship.py tools/webcontent.py)
list(TRANSFORM pageFiles PREPEND ${CMAKE_SOURCE_DIR}/)
set_property(TARGET tosstide_web APPEND PROPERTY LINK_DEPENDS ${pageFiles})
add_custom_command(TARGET tosstide_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/webship.py ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/site)
set_property(TARGET tosstide_web APPEND PROPERTY LINK_DEPENDS ${contentFiles})
