# Renders the application icon in every installed size with the game itself
# (zippity --render-icon, drawn off screen), each from a fresh profile so that it is
# always the default car: cmake -DGAME=... -DOUT=... -DSIZES="16 32 ..." -DAPP_ID=... -P
file(REMOVE_RECURSE ${OUT})
set(profile ${OUT}.profile)
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
separate_arguments(SIZES)
foreach(size ${SIZES})
  set(dir ${OUT}/${size}x${size}/apps)
  file(MAKE_DIRECTORY ${dir})
  file(REMOVE_RECURSE ${profile})
  execute_process(
    COMMAND ${GAME} --headless --fixed-step --seed 1 --render-icon ${dir}/${APP_ID}.png --icon-size ${size}
            --data-dir ${profile}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT EXISTS ${dir}/${APP_ID}.png)
    file(REMOVE_RECURSE ${profile})
    message(FATAL_ERROR "The ${size}x${size} icon could not be drawn by ${GAME} (it needs OpenGL off screen, "
                        "e.g. Mesa's libgl1-mesa-dri and libegl1): ${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${profile})
