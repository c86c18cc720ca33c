// The bits of a value taken as another type of the same size, as
// std::bit_cast takes them; written on the compilers' builtin, which every
// compiler of the project has, where not every standard library has
// std::bit_cast yet.
#pragma once

template <class To, class From>
constexpr To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "bitCast needs two types of the same size");
    return __builtin_bit_cast(To, from);
}
