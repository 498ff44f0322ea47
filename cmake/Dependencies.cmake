# Every dependency comes from a Debian package (scripts/packages.txt); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(pugixml REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
# Xlib (under SDL's X11 driver) tells whether a window manager runs, for full screen.
pkg_check_modules(X11 IMPORTED_TARGET x11)

add_library(velquor_thirdparty INTERFACE)
target_include_directories(velquor_thirdparty SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
# Readers check every JSON type themselves (engine/base/Json.h); RapidJSON's
# own assertions stay on in Debug so that a missing check shows in tests and fuzzing.
target_compile_definitions(velquor_thirdparty INTERFACE RAPIDJSON_HAS_STDSTRING=1)
target_link_libraries(velquor_thirdparty INTERFACE
  PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER
  PkgConfig::MINIZIP ZLIB::ZLIB pugixml::pugixml Threads::Threads)
if(X11_FOUND)
  target_link_libraries(velquor_thirdparty INTERFACE PkgConfig::X11)
  target_compile_definitions(velquor_thirdparty INTERFACE VELQUOR_HAS_X11=1)
endif()
