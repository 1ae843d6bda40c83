set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# The rules come from a 64-bit ARM phone: integers wrap, and no multiply is fused with an add.
add_compile_options(-fPIC -fwrapv -ffp-contract=off -fno-semantic-interposition)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Werror;-Wno-missing-field-initializers>")
# GCC 12 reports these inside the standard library's own string and vector code when it optimises.
add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
# A third of the compile time is otherwise the compiler collecting its own garbage.
add_compile_options(--param=ggc-min-heapsize=700000)
add_link_options(-fuse-ld=mold)
# Under the sanitizers every check in the code keeps a record, and each record and each global's descriptor holds
# pointers: millions in the game. In a shared library, or in a program linked to be moved, the loader moves every one of
# them as a process starts, copying and writing each page that holds them, and the tests start some twelve thousand
# processes a run. So there the game and the tests' support are archives, and every program is linked at its own
# address with the objects that it uses: the pointers are fixed as it is linked, and their pages stay the file's, read
# from the page cache that every process shares. Other builds keep the one shared library.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(QV_LIBRARY STATIC)
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
else()
    set(QV_LIBRARY SHARED)
endif()
# Compressed, the line tables that stack traces read take a third of the room, and the symbolizers still read them.
add_link_options(-Wl,--compress-debug-sections=zlib)
# Archives name their objects instead of holding copies of them: the sanitizer build's would fill 150 MB more.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_CREATE ${CMAKE_CXX_ARCHIVE_CREATE})
set(CMAKE_C_ARCHIVE_APPEND ${CMAKE_CXX_ARCHIVE_APPEND})

# The objects name the sources from the checkout, "tests/core/DocsTest.cpp", in their file names and their debug
# information: an object that the cache holds from another clone names the files of the clone that runs it, and a
# failing check names its own file, not another clone's. The map keeps the cache's hits across clones.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

# Paths are hashed relative to the checkout, so that every clone shares one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Every .cpp below a folder: a new file needs no edit of a list.
function(qv_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(qv_precompile target)
    target_precompile_headers(${target} PRIVATE
        <algorithm> <array> <cmath> <cstdint> <cstring> <deque> <filesystem> <functional> <map> <memory> <numeric>
        <optional> <ranges> <set> <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>
        <fmt/format.h> ${ARGN})
endfunction()
