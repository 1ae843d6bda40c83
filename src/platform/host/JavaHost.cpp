#include "platform/host/JavaHost.h"

#include <vector>

#include "platform/engine/system/Log.h"

namespace host {
namespace {

constexpr jint kLocalReferences = 16;

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

std::string fromJava(JNIEnv* env, jbyteArray bytes) {
    if (!bytes) return {};
    const jsize length = env->GetArrayLength(bytes);
    std::string copy(length, '\0');
    env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(copy.data()));
    return copy;
}

std::string fromJava(JNIEnv* env, jstring text) {
    if (!text || env->PushLocalFrame(kLocalReferences) != JNI_OK) return {};
    const jmethodID getBytes = env->GetMethodID(env->GetObjectClass(text), "getBytes", "(Ljava/lang/String;)[B");
    const auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, env->NewStringUTF("UTF-8")));
    const std::string copy = clearException(env) ? "" : fromJava(env, bytes);
    env->PopLocalFrame(nullptr);
    return copy;
}

jstring toJava(JNIEnv* env, std::string_view text) {
    if (env->PushLocalFrame(kLocalReferences) != JNI_OK) return nullptr;
    const auto length = static_cast<jsize>(text.size());
    jobject string = nullptr;
    if (const jbyteArray bytes = env->NewByteArray(length)) {
        env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text.data()));
        const jclass stringClass = env->FindClass("java/lang/String");
        const jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
        string = env->NewObject(stringClass, constructor, bytes, env->NewStringUTF("UTF-8"));
    }
    clearException(env);
    return static_cast<jstring>(env->PopLocalFrame(string));
}

JavaHost::JavaHost(JavaVM* machine, std::initializer_list<const char*> classNames) : machine_(machine) {
    JNIEnv* env = environment();
    if (!env) return;
    for (const char* name : classNames) {
        const jclass found = env->FindClass(name);
        if (!clearException(env)) classes_[name] = static_cast<jclass>(env->NewGlobalRef(found));
    }
}

JNIEnv* JavaHost::environment() const {
    /// A thread that was attached here has to leave the machine before it ends.
    struct Attachment {
        JavaVM* machine = nullptr;
        ~Attachment() {
            if (machine) machine->DetachCurrentThread();
        }
    };

    void* env = nullptr;
    if (machine_->GetEnv(&env, kJniVersion) == JNI_EDETACHED &&
        machine_->AttachCurrentThreadAsDaemon(&env, nullptr) == JNI_OK) {
        thread_local Attachment attachment;
        attachment.machine = machine_;
    }
    return static_cast<JNIEnv*>(env);
}

jmethodID JavaHost::find(JNIEnv* env, const Method& method) const {
    const auto owner = classes_.find(method.className);
    if (!env || owner == classes_.end()) return nullptr;
    const jmethodID id = env->GetStaticMethodID(owner->second, method.name, method.signature);
    return clearException(env) ? nullptr : id;
}

bool JavaHost::has(const Method& method) {
    return find(environment(), method) != nullptr;
}

std::optional<Answer> JavaHost::call(const Method& method, std::span<const Argument> arguments) {
    JNIEnv* env = environment();
    const jmethodID id = find(env, method);
    if (!id || env->PushLocalFrame(kLocalReferences) != JNI_OK) return std::nullopt;

    std::vector<jvalue> values;
    for (const Argument& argument : arguments) {
        const auto* text = std::get_if<std::string>(&argument);
        values.push_back(text ? jvalue{.l = toJava(env, *text)} : jvalue{.i = std::get<int>(argument)});
    }

    const jclass owner = classes_.at(method.className);
    Answer answer;
    jobject text = nullptr;
    switch (std::string_view(method.signature).back()) {
        case 'V': env->CallStaticVoidMethodA(owner, id, values.data()); break;
        case 'I': answer.number = env->CallStaticIntMethodA(owner, id, values.data()); break;
        case 'Z': answer.number = env->CallStaticBooleanMethodA(owner, id, values.data()); break;
        default: text = env->CallStaticObjectMethodA(owner, id, values.data());
    }
    if (clearException(env)) {
        engine::log::error("jni:{} threw", method.name);
        answer = {};
    } else {
        answer.text = fromJava(env, static_cast<jstring>(text));
    }
    env->PopLocalFrame(nullptr);
    return answer;
}

}  // namespace host
