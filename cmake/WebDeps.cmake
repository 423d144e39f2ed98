# The browser build links the static libraries that scripts/web-deps builds with Emscripten.
# This gives them the target names that the native build gets from Debian's packages, so the
# layers' CMakeLists stay the same for both.
find_package(SDL2 REQUIRED CONFIG)
# SDL2_image reads PNG and JPEG with its built-in stb_image, yet its package file still asks
# for libpng and libjpeg: empty stand-ins answer that.
foreach(lib PNG::PNG JPEG::JPEG)
  if(NOT TARGET ${lib})
    add_library(${lib} INTERFACE IMPORTED GLOBAL)
  endif()
endforeach()
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

function(sudoku_web_alias name static)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(${name} INTERFACE ${static})
  endif()
endfunction()
sudoku_web_alias(SDL2::SDL2 SDL2::SDL2-static)
sudoku_web_alias(SDL2_image::SDL2_image SDL2_image::SDL2_image-static)
sudoku_web_alias(SDL2_ttf::SDL2_ttf SDL2_ttf::SDL2_ttf-static)
sudoku_web_alias(SDL2_mixer::SDL2_mixer SDL2_mixer::SDL2_mixer-static)
sudoku_web_alias(PkgConfig::SDL2_IMAGE SDL2_image::SDL2_image)
sudoku_web_alias(PkgConfig::SDL2_TTF SDL2_ttf::SDL2_ttf)
