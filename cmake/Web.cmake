# The browser build of the game (emscripten; scripts/web configures it).
# velquor.js and velquor.wasm, plus velquor.data: the sample game and the
# two Japanese fonts, packed at the paths the game reads them from, fetched
# by the page with a progress bar before the game starts.
set(VELQUOR_WEB_FONTS
  /usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf
  /usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf)
set(VELQUOR_WEB_PRELOAD "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets")
foreach(font IN LISTS VELQUOR_WEB_FONTS)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "The web build packs ${font}: install its Debian package (scripts/web does)")
  endif()
  list(APPEND VELQUOR_WEB_PRELOAD "--preload-file=${font}@${font}")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(velquor PRIVATE
  # The heap grows with the chapter's pictures; it starts at what the title needs.
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # The save folder lives in the browser's IndexedDB (the page mounts it).
  -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','ccall','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  # SDL's Web Audio back-end calls these page-side helpers of emscripten (the
  # first resumes the audio context at the player's first tap or key); a
  # file, since the shell would read their names' '$'.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json"
  ${VELQUOR_WEB_PRELOAD})
# Any asset change repacks velquor.data.
file(GLOB_RECURSE VELQUOR_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET velquor APPEND PROPERTY LINK_DEPENDS ${VELQUOR_WEB_ASSETS})
# The web toolchain's C++ library lacks the real-number std::from_chars and std::to_chars.
target_compile_options(velquor_options INTERFACE "SHELL:-include ${PROJECT_SOURCE_DIR}/src/engine/platform/web/CharConv.h")
# EM_ASM blocks name their arguments $0, $1, ...
target_compile_options(velquor_options INTERFACE -Wno-dollar-in-identifier-extension)
