#pragma once

#include <jni.h>

#include <initializer_list>
#include <map>

#include "platform/host/Host.h"

namespace host {

/// Calls into the virtual machine that loaded the library.
class JavaHost : public Host {
public:
    static constexpr jint kJniVersion = JNI_VERSION_1_6;

    /// Make it while the library loads: a thread that Java did not start cannot find the application's classes later.
    JavaHost(JavaVM* machine, std::initializer_list<const char*> classNames);

    bool has(const Method& method) override;
    /// A method that throws is logged, and answers 0 or an empty text.
    std::optional<Answer> call(const Method& method, std::span<const Argument> arguments) override;

private:
    JNIEnv* environment() const;
    jmethodID find(JNIEnv* env, const Method& method) const;

    JavaVM* machine_;
    std::map<std::string, jclass> classes_;
};

// Texts cross as true UTF-8, which JNI's own conversions are not. Null reads as empty.

std::string fromJava(JNIEnv* env, jstring text);
std::string fromJava(JNIEnv* env, jbyteArray bytes);
jstring toJava(JNIEnv* env, std::string_view text);

}  // namespace host
