#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

/// Whether a list deletes the elements that leave it.
enum class Holding { Borrowed, Owned };

/// A list of pointers. An owned list deletes an element when it is removed, unless it is taken out whole. Null is a
/// legal element.
template <class T, Holding kHolding = Holding::Borrowed>
class DList {
public:
    static constexpr bool kOwns = kHolding == Holding::Owned;

    DList() = default;
    DList(const DList&) = delete;
    DList& operator=(const DList&) = delete;

    ~DList() {
        for (int i = 0; i < size(); ++i) release(std::exchange(elements[i], nullptr));
    }

    int size() const { return static_cast<int>(elements.size()); }
    bool isEmpty() const { return elements.empty(); }

    /// Null outside the list.
    T* elementAt(int index) const { return holds(index) ? elements[index] : nullptr; }

    void addElement(T* element) requires(!kOwns) { elements.push_back(element); }
    void insertElementAt(T* element, int index) requires(!kOwns) {
        elements.insert(begin() + std::clamp(index, 0, size()), element);
    }

    /// Returns the element.
    template <class Derived>
    Derived* addElement(std::unique_ptr<Derived> element) requires kOwns {
        elements.push_back(element.get());
        return element.release();
    }
    void insertElementAt(std::unique_ptr<T> element, int index) requires kOwns {
        elements.insert(begin() + std::clamp(index, 0, size()), element.release());
    }

    /// The element that was there is left to the caller.
    void setElementAt(T* element, int index) requires(!kOwns) {
        if (holds(index)) elements[index] = element;
    }

    /// The removed element, or null when the list owned it.
    T* removeElementAt(int index) {
        if (!holds(index)) return nullptr;
        T* element = elements[index];
        elements.erase(begin() + index);
        return release(element);
    }

    T* removeElement(const T* element) { return removeElementAt(indexOf(element)); }

    /// Hands an element of an owned list over, or null outside the list.
    std::unique_ptr<T> takeElementAt(int index) requires kOwns {
        if (!holds(index)) return nullptr;
        std::unique_ptr<T> element(elements[index]);
        elements.erase(begin() + index);
        return element;
    }

    std::unique_ptr<T> takeElement(const T* element) requires kOwns { return takeElementAt(indexOf(element)); }

    /// Removes from the last to the first, where the destructor goes from the first to the last.
    void removeAllElements() {
        while (!isEmpty()) removeElementAt(size() - 1);
    }

    int indexOf(const T* element, int from = 0) const {
        const auto found = std::find(begin() + std::clamp(from, 0, size()), end(), element);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    bool contains(const T* element) const { return indexOf(element) != -1; }

    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

private:
    bool holds(int index) const { return index >= 0 && index < size(); }

    T* release(T* element) const {
        if constexpr (kOwns) {
            const std::unique_ptr<T> deleted(element);
            return nullptr;
        } else {
            return element;
        }
    }

    std::vector<T*> elements;
};
