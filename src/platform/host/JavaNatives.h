#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// Gives a function the name under which the virtual machine looks for a native method.
#define QV_JAVA_NATIVE extern "C" __attribute__((visibility("default")))

/// What the virtual machine hands to the game's native methods, under names of our own: the same pointers and numbers
/// as JNI's, so that only the host layer needs the JNI header and looks inside them.
namespace host::java {

struct Machine;
struct Environment;
using Class = struct ClassObject*;
using Text = struct TextObject*;
using ByteArray = struct ByteArrayObject*;
using Int = std::int32_t;
using Boolean = std::uint8_t;

/// Installs the Java host, with the application's classes, while the library loads; gives the JNI version that the
/// library needs.
Int load(Machine* machine, std::initializer_list<const char*> classNames);

// Texts cross as true UTF-8, which JNI's own conversions are not. Null reads as empty.

std::string fromJava(Environment* env, Text text);
std::string fromJava(Environment* env, ByteArray bytes);
Text toJava(Environment* env, std::string_view text);

}  // namespace host::java
