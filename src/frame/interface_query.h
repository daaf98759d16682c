// Base of the query objects through which the host reaches an object's other
// interfaces: each query slot cross-casts the stored interface at run time.
#pragma once

template <class Primary>
class InterfaceQueryBase {
public:
    explicit InterfaceQueryBase(Primary* primary = nullptr) : primary_(primary) {}
    void setPrimary(Primary* primary) { primary_ = primary; }

    // The stored interface itself; false (nothing written) without an out pointer.
    bool queryPrimary(Primary** out) const {
        if (!out) return false;
        *out = primary_;
        return primary_ != nullptr;
    }

    // The object's Target interface, null when it implements none (or nothing is stored).
    template <class Target>
    bool queryAs(Target** out) const {
        if (!out) return false;
        *out = primary_ ? dynamic_cast<Target*>(primary_) : nullptr;
        return *out != nullptr;
    }

private:
    Primary* primary_;
};
