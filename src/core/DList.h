#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

/// A list of pointers. An owning list deletes an element when it is removed. Null is a legal element.
template <class T>
class DList {
public:
    explicit DList(bool ownsElements) : owning(ownsElements) {}
    DList(const DList&) = delete;
    DList& operator=(const DList&) = delete;

    ~DList() {
        for (int i = 0; i < size(); ++i) release(std::exchange(elements[i], nullptr));
    }

    int size() const { return static_cast<int>(elements.size()); }
    bool isEmpty() const { return elements.empty(); }

    /// Null outside the list.
    T* elementAt(int index) const { return holds(index) ? elements[index] : nullptr; }

    void addElement(T* element) { elements.push_back(element); }
    void insertElementAt(T* element, int index) { elements.insert(begin() + std::clamp(index, 0, size()), element); }

    /// For an owning list. Returns the element.
    template <class Derived>
    Derived* addElement(std::unique_ptr<Derived> element) {
        elements.push_back(element.get());
        return element.release();
    }

    /// The element that was there is left to the caller, even by an owning list.
    void setElementAt(T* element, int index) {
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
        if (!owning) return element;
        std::default_delete<T>()(element);
        return nullptr;
    }

    std::vector<T*> elements;
    bool owning;
};
