// Cases of a host cast over hand-made type data: each layout builds its
// objects in an image and lists the casts with the answers expected.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cast_layouts {

template <class Address>
struct Cast {
    Address from;
    std::string name;  // plain, global namespace
    Address expected;  // 0: no cast
};

template <class Image, class Address>
struct Layout {
    const char* name;
    std::function<std::vector<Cast<Address>>(Image&)> build;
};

// Printed by its name (support/case_names.h).
template <class Image, class Address>
void PrintTo(const Layout<Image, Address>& layout, std::ostream* os) {
    *os << layout.name;
}

}  // namespace cast_layouts
