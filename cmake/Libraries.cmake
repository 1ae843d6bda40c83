find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(pugixml REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(media REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf glesv2)
# The sound loads the mixer when it opens, so that a headless run never maps it: only its header, beside SDL's, is used.
pkg_check_modules(mixer REQUIRED SDL2_mixer)
# The C++ compiler defines _GNU_SOURCE, which overrides these; kept, they would split the precompiled headers.
get_target_property(media_options PkgConfig::media INTERFACE_COMPILE_OPTIONS)
list(REMOVE_ITEM media_options -pthread -D_REENTRANT -D_DEFAULT_SOURCE -D_XOPEN_SOURCE=600)
set_target_properties(PkgConfig::media PROPERTIES INTERFACE_COMPILE_OPTIONS "${media_options}")
pkg_check_modules(freetype REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(curl REQUIRED IMPORTED_TARGET libcurl)
# The game maps SDL, its picture and text libraries, OpenGL ES, curl and SQLCipher when it first needs them, so it
# takes only their headers: a headless start that draws nothing maps none of them, nor the sixty libraries that they
# bring along.
function(qv_headers_only name imported)
    add_library(${name} INTERFACE)
    target_include_directories(${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${imported},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(${name} INTERFACE $<TARGET_PROPERTY:${imported},INTERFACE_COMPILE_OPTIONS>)
endfunction()
qv_headers_only(media_headers PkgConfig::media)
qv_headers_only(curl_headers PkgConfig::curl)
qv_headers_only(sqlcipher_headers PkgConfig::sqlcipher)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib openssl)
pkg_check_modules(jsoncpp REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(archives REQUIRED IMPORTED_TARGET libzip zlib)
pkg_check_modules(crypto REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(sqlcipher REQUIRED IMPORTED_TARGET sqlcipher)

# Only the headers: the virtual machine is whichever one loads the library.
find_path(JNI_INCLUDE_DIR jni.h PATHS /usr/lib/jvm/default-java/include REQUIRED)
add_library(jni INTERFACE)
target_include_directories(jni SYSTEM INTERFACE ${JNI_INCLUDE_DIR} ${JNI_INCLUDE_DIR}/linux)

# Debian ships the LZMA SDK as sources beside its headers.
find_path(LZMA_SDK_DIR LzmaEnc.c PATH_SUFFIXES lzma REQUIRED)
add_library(lzma_sdk STATIC ${LZMA_SDK_DIR}/LzFind.c ${LZMA_SDK_DIR}/LzmaDec.c ${LZMA_SDK_DIR}/LzmaEnc.c)
target_include_directories(lzma_sdk SYSTEM PUBLIC ${LZMA_SDK_DIR})
target_compile_definitions(lzma_sdk PUBLIC _7ZIP_ST)
target_compile_options(lzma_sdk PRIVATE -O2 -w -fno-sanitize=undefined)
