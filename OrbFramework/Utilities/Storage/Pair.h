// A plain (first, second) value pair, such as the (key, text) entries of the string tables and menus.
#pragma once

namespace Orb
{

template <class A, class B> struct Pair
{
    bool operator==(const Pair& other) const { return first == other.first && second == other.second; }
    bool operator!=(const Pair& other) const { return !(*this == other); }

    // Destroyed second, then first.
    A first{};
    B second{};
};

} // namespace Orb
