#pragma once

namespace engine {

/// The one T. It is never destroyed, so destructors that run at exit may still call it. Every object that the game
/// changes and keeps for the whole run (a manager, a register, a list or a flag that a function hands out) is held
/// here, and nowhere by a raw `new`. A class whose constructor is private names `friend T& engine::immortal<T>();`;
/// a standard type is held as the member of a struct of its own, so that two such holders are two objects.
template <class T>
T& immortal() {
    static T* const instance = new T();
    return *instance;
}

}  // namespace engine
