# Every outside package the project uses, each from Debian 12 (tools/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(LIBNOTIFY IMPORTED_TARGET libnotify)

# Core: logging and math, nothing that talks to a device.
add_library(zp_deps_core INTERFACE)
target_link_libraries(zp_deps_core INTERFACE spdlog::spdlog fmt::fmt glm::glm Threads::Threads)
target_compile_definitions(zp_deps_core INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL SPDLOG_FMT_EXTERNAL)

add_library(zp_deps_sdl INTERFACE)
target_link_libraries(zp_deps_sdl INTERFACE SDL2::SDL2)
# SDL.h pulls in every intrinsics header otherwise (1.5 s per file).
target_compile_definitions(zp_deps_sdl INTERFACE SDL_DISABLE_IMMINTRIN_H)

# SDL_mixer's headers only: the sound backend loads the library when it opens the device.
add_library(zp_deps_mixer INTERFACE)
target_include_directories(zp_deps_mixer SYSTEM INTERFACE
                           $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(zp_deps_mixer INTERFACE zp_deps_sdl ${CMAKE_DL_LIBS})

add_library(zp_deps_gl INTERFACE)
target_link_libraries(zp_deps_gl INTERFACE PkgConfig::EPOXY)

add_library(zp_deps_stb INTERFACE)
target_link_libraries(zp_deps_stb INTERFACE PkgConfig::STB)

# Debian's libimgui.a carries the SDL2 and OpenGL3 backends and calls stb_truetype and
# stb_rect_pack: as an imported target that names them, the linker sees them after it.
find_library(IMGUI_LIBRARY imgui REQUIRED)
add_library(zp_imgui_archive STATIC IMPORTED)
set_target_properties(zp_imgui_archive PROPERTIES IMPORTED_LOCATION ${IMGUI_LIBRARY})
target_link_libraries(zp_imgui_archive INTERFACE PkgConfig::STB SDL2::SDL2 PkgConfig::EPOXY)
add_library(zp_deps_imgui INTERFACE)
target_link_libraries(zp_deps_imgui INTERFACE zp_imgui_archive zp_deps_sdl zp_deps_gl zp_deps_stb)
target_include_directories(zp_deps_imgui SYSTEM INTERFACE /usr/include/imgui /usr/include/imgui/backends)

# libnotify's headers only: the game loads the library (and GLib with it) when it first shows
# a notification, so start-up does not load two dozen libraries it rarely needs.
# zp_deps_notify_linked links it (the notification backend's test runs a server over GDBus).
add_library(zp_deps_notify INTERFACE)
add_library(zp_deps_notify_linked INTERFACE)
if(LIBNOTIFY_FOUND)
  target_include_directories(zp_deps_notify SYSTEM INTERFACE ${LIBNOTIFY_INCLUDE_DIRS})
  target_compile_definitions(zp_deps_notify INTERFACE ZP_HAVE_LIBNOTIFY=1)
  target_link_libraries(zp_deps_notify INTERFACE ${CMAKE_DL_LIBS})
  target_link_libraries(zp_deps_notify_linked INTERFACE zp_deps_notify PkgConfig::LIBNOTIFY)
endif()
