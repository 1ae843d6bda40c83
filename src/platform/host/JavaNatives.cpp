#include "platform/host/JavaNatives.h"

#include <jni.h>

#include <memory>

#include "platform/host/JavaHost.h"

namespace host::java {
namespace {

static_assert(sizeof(Int) == sizeof(jint) && sizeof(Boolean) == sizeof(jboolean));

JNIEnv* jni(Environment* env) {
    return reinterpret_cast<JNIEnv*>(env);
}

}  // namespace

Int load(Machine* machine, std::initializer_list<const char*> classNames) {
    Host::install(std::make_unique<JavaHost>(reinterpret_cast<JavaVM*>(machine), classNames));
    return JavaHost::kJniVersion;
}

std::string fromJava(Environment* env, Text text) {
    return host::fromJava(jni(env), reinterpret_cast<jstring>(text));
}

std::string fromJava(Environment* env, ByteArray bytes) {
    return host::fromJava(jni(env), reinterpret_cast<jbyteArray>(bytes));
}

Text toJava(Environment* env, std::string_view text) {
    return reinterpret_cast<Text>(host::toJava(jni(env), text));
}

}  // namespace host::java
