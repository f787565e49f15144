#pragma once
// An object that a value record owns through a pointer: null or one object of its own. A copy
// of the record owns a new copy of the object (null stays null), so the record's copies can be
// the compiler's.
#include <cstddef>
#include <memory>

template <class T> class OwnedCopy {
public:
    OwnedCopy() = default;
    OwnedCopy(std::nullptr_t) {}
    // Takes the object.
    explicit OwnedCopy(T* object) : object_(object) {}
    OwnedCopy(const OwnedCopy& other) : object_(CopyOf(other)) {}
    OwnedCopy(OwnedCopy&&) noexcept = default;
    OwnedCopy& operator=(const OwnedCopy& other) {
        if (this != &other) object_ = CopyOf(other);
        return *this;
    }
    OwnedCopy& operator=(OwnedCopy&&) noexcept = default;
    ~OwnedCopy() = default;

    T* get() const { return object_.get(); }
    T& operator*() const { return *object_; }
    T* operator->() const { return object_.get(); }
    explicit operator bool() const { return object_ != nullptr; }

    // Deletes the object held and takes this one.
    void reset(T* object = nullptr) { object_.reset(object); }
    // Gives the object to the caller; null is left.
    T* release() { return object_.release(); }

private:
    static std::unique_ptr<T> CopyOf(const OwnedCopy& other) {
        return other.object_ ? std::make_unique<T>(*other.object_) : nullptr;
    }

    std::unique_ptr<T> object_;
};
