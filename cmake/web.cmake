# The game for a phone's browser: the same engine, game, content, renderer (GLES 3 is WebGL2), input router and
# driver, built to WebAssembly with Debian's emscripten. The desktop's SDL window, pads, audio device, SQLite store
# and system browser are replaced by app/web/, which does the same jobs with the page. The output is a folder of
# static files, build/web/site/, that any web server can serve as it is.

# Exceptions on: the engine's error containment throws and catches.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's libc++ has its coroutines in <experimental/coroutine> only, which the shim takes; clang 14 warns
# that the experimental header goes away in a later version.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The header-only libraries come from Debian's own packages; only their folders are put on the include path (not
# the host's whole /usr/include, whose C library is not the browser's).
set(BS_HOST_HEADERS ${CMAKE_BINARY_DIR}/host_include)
file(MAKE_DIRECTORY ${BS_HOST_HEADERS})
foreach(dir fmt nlohmann stb)
  if(NOT EXISTS ${BS_HOST_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${BS_HOST_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

bs_sources(PLATFORM_SOURCES platform)
add_library(bs_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(bs_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(bs_platform SYSTEM PUBLIC ${BS_HOST_HEADERS} ${BS_HOST_HEADERS}/stb)
target_compile_definitions(bs_platform PUBLIC FMT_HEADER_ONLY)

bs_sources(GAME_SOURCES flow missions combat effects)
add_library(bs_game STATIC ${GAME_SOURCES})
target_link_libraries(bs_game PUBLIC bs_platform)

# The desktop's adapters stay out; app/web/ stands in for them.
bs_sources(APP_SOURCES app)
list(FILTER APP_SOURCES EXCLUDE REGEX
     "/app/(main|web/main|driver/program|driver/line_source|driver/content_dir|autoplay/run|window/window|window/sdl_gamepad|audio/audio_output|render/gl_context|render/screenshot|store/sqlite_store|browser/system_browser|settings/controls)\\.cpp$")
add_library(bs_app STATIC ${APP_SOURCES})
target_link_libraries(bs_app PUBLIC bs_game)

set(BS_SITE ${CMAKE_BINARY_DIR}/site)
set(BS_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
# The phone downloads the font on its first visit: only the glyphs the label atlas bakes go into the data file
# (about 17 KB instead of 740 KB), found at the path the desktop reads the whole font from. The script checks that
# every one of them draws as in the whole font. Debian's python3, whose python3-fonttools it uses.
set(BS_PHONE_FONT ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
add_custom_command(OUTPUT ${BS_PHONE_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/subset_font.py ${BS_FONT} ${BS_PHONE_FONT}
  DEPENDS ${BS_FONT} ${CMAKE_SOURCE_DIR}/tools/subset_font.py
  VERBATIM)
add_custom_target(phone_font DEPENDS ${BS_PHONE_FONT})
file(GLOB_RECURSE BS_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
file(GLOB BS_WEB_LIBRARIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/js/library_*.js)

add_executable(beamstrike ${CMAKE_SOURCE_DIR}/app/web/main.cpp)
target_link_libraries(beamstrike PRIVATE bs_app)
# The game and its measured moments (app/moments/, which the benchmarks share) find the content where the data file puts it.
target_compile_definitions(beamstrike PRIVATE BS_CONTENT_DIR="/content")
set_target_properties(beamstrike PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BS_SITE})
# Size against speed, measured on the first visit's download (gzip) and the bot's thirty missions in the browser
# (tests/web/bench.mjs): the Release type's -O3, at compile and link, gives 0.46 MB of WebAssembly; -Oz and -Os save
# 80 KB of it but play at half the speed; -O2, -flto, -msimd128 and bulk memory with non-trapping conversions
# change neither by more than the machine's swings (-flto saves 30 KB but makes every link redo the whole program).
# The script stays as emscripten writes it (32 KB): Closure would take an npm package and Java for a few KB.
set(link_options
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','stringToUTF8','lengthBytesUTF8','FS']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    # The content and the phone's font are packed into beamstrike.data and found at the paths the desktop uses.
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
    "--exclude-file=*.md"
    "--preload-file=${BS_PHONE_FONT}@${BS_FONT}")
foreach(library IN LISTS BS_WEB_LIBRARIES)
  list(APPEND link_options "--js-library=${library}")
endforeach()
target_link_options(beamstrike PRIVATE ${link_options})
add_dependencies(beamstrike phone_font)
set_property(TARGET beamstrike APPEND PROPERTY LINK_DEPENDS ${BS_CONTENT_FILES} ${BS_WEB_LIBRARIES} ${BS_PHONE_FONT})

# The page around the game: the shell, its scripts, the manifest, the icons and the service worker, whose cache is
# named after the version and the built files, so that an update replaces every old file at once.
file(GLOB BS_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/page/*)
add_custom_command(OUTPUT ${BS_SITE}/sw.js
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/make_icons.py ${BS_SITE}/icons 192 512
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/make_icons.py --maskable ${BS_SITE}/icons 512
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/app/web/page -DSITE=${BS_SITE}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS beamstrike ${BS_PAGE_FILES} ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake ${CMAKE_SOURCE_DIR}/tools/make_icons.py
  VERBATIM)
add_custom_target(site ALL DEPENDS ${BS_SITE}/sw.js)

# The site as one archive that any static web host serves as it is (unpacked at the host's root or in a folder).
set(BS_WEB_ARCHIVE ${CMAKE_BINARY_DIR}/beamstrike-web-${PROJECT_VERSION}.tar.gz)
add_custom_command(OUTPUT ${BS_WEB_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E tar czf ${BS_WEB_ARCHIVE} -- .
  WORKING_DIRECTORY ${BS_SITE}
  DEPENDS ${BS_SITE}/sw.js
  VERBATIM)
add_custom_target(web_archive ALL DEPENDS ${BS_WEB_ARCHIVE})
