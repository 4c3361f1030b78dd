# The platform layer's shared part: the code every backend builds, beside the one API in
# platform/*.h. Qt-free and DOM-free: the class logic both backends have in common, the
# rasteriser, the integer, echo, exception and translation texts. Each backend's own code is
# in platform/qt/ (the desktop) and platform/web/ (the page).
set(SIMULATIONSFELD_PLATFORM_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/echo_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exception_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/integer_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/raster.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spin_edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/translation_text.cpp
)
