// An xcb reply owned like any other object: xcb hands replies out with
// malloc and leaves freeing them to the caller.
#pragma once

#include <cstdlib>
#include <memory>

namespace plivona {

template <typename T>
struct XcbFree {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, XcbFree<T>>;

} // namespace plivona
