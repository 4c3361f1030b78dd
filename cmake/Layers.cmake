# The layers as the build keeps them. A header is named from a root ("core/ball.h",
# "platform/form.h"), and the source tree's own root would show every folder to every file,
# the backends' and the tests' among them. So each library exports a root of its own, made in
# the build tree, that holds links to the headers its users may include and nothing else; its
# own sources see the source tree's root, privately. A file of window/ that includes a
# backend's header (platform/qt/..., platform/web/...) or one of Qt's then fails to build, as
# it would on a machine where that header is not there. tests/window/planted_include.py shows
# it failing.

set(SIMULATIONSFELD_HEADER_ROOTS ${PROJECT_BINARY_DIR}/include)

# Exports `folder` of the source tree (core, window, platform/desktop) with everything in it,
# to the users of `target`.
function(simulationsfeld_export_folder target folder)
    string(REPLACE "/" "_" name ${folder})
    set(root ${SIMULATIONSFELD_HEADER_ROOTS}/${name})
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# Exports the headers directly in `folder` (platform: the one API), without the folders below
# it (the backends'), to the users of `target`. A header added or removed there is seen at the
# next build.
function(simulationsfeld_export_headers target folder)
    string(REPLACE "/" "_" name ${folder})
    set(root ${SIMULATIONSFELD_HEADER_ROOTS}/${name})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder}
         ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    # Made anew each time, so that a header gone from the folder is gone from the root.
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS headers)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${root}/${folder}/${header}
             SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
