// The member query object each host-facing object hands out: its slots cast
// the owner at run time to one interface each.
#pragma once

template <class I>
class InterfaceQueryBase {
public:
    // Set by the owner's constructor; until then every answer is null.
    void setOwner(I* owner) { owner_ = owner; }

protected:
    // A cross-cast through the owner's complete type; false for an interface
    // the owner does not implement, and for a null out pointer.
    template <class T>
    bool castOwner(T** out) const {
        if (!out) return false;
        *out = owner_ ? dynamic_cast<T*>(owner_) : nullptr;
        return *out != nullptr;
    }
    // The stored interface itself, no cast.
    bool ownerInterface(I** out) const {
        if (!out) return false;
        *out = owner_;
        return owner_ != nullptr;
    }
    // Interfaces nothing in the plug-in implements.
    template <class T>
    static bool none(T** out) {
        if (out) *out = nullptr;
        return false;
    }

private:
    I* owner_ = nullptr;
};
