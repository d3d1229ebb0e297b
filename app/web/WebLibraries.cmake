# The libraries of the SDL back end, built for the web by scripts/web into CMAKE_PREFIX_PATH, and the
# compiler settings the game needs there: tail calls for the routines' symmetric transfer, WebAssembly
# exceptions for the JSON reader and the routines' errors.
find_package(SDL2_ttf REQUIRED)
# SDL2_image's package asks for libpng even when its PNG code is built in.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED)
set(sdl_libraries SDL2::SDL2 SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static)
add_compile_options(-mtail-call -fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fwasm-exceptions)
