# The window's sources that every backend builds: the window with its handlers, the field
# drawing and its PNG, the scene and the page's address. The desktop's program adds its own
# (window/CMakeLists.txt: the command line, the record's file, the run without a window); the
# page (web/) builds this list as it is.
set(SIMULATIONSFELD_WINDOW_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/accessible_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/event_sound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_drawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_png.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quantities_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simulation_form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slow_motion.cpp
)
