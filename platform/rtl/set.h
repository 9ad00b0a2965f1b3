#pragma once
// Pascal-style sets over a plain enumeration (or a small integer range): values 0..255.
// Wherever a set is added, taken away, included or excluded, one element will do as well
// (`Options() + dghAutoSortMarking`), as a set of that element would.

#include <cstdint>
#include <initializer_list>

namespace rtl {

// A set of the values of a plain enumeration, as a Pascal set: options, states and styles.
template <class E>
class Set {
 public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }

  constexpr bool Contains(E e) const {
    const unsigned v = static_cast<unsigned>(e);
    return v < 256 && (FBits[v >> 6] >> (v & 63) & 1u) != 0;
  }
  constexpr Set& Include(E e) {
    const unsigned v = static_cast<unsigned>(e);
    if (v < 256) FBits[v >> 6] |= std::uint64_t{1} << (v & 63);
    return *this;
  }
  constexpr Set& Exclude(E e) {
    const unsigned v = static_cast<unsigned>(e);
    if (v < 256) FBits[v >> 6] &= ~(std::uint64_t{1} << (v & 63));
    return *this;
  }
  constexpr Set& Include(const Set& b) { return *this += b; }
  constexpr Set& Exclude(const Set& b) { return *this -= b; }
  constexpr bool Empty() const { return (FBits[0] | FBits[1] | FBits[2] | FBits[3]) == 0; }

  constexpr friend Set operator+(Set a, const Set& b) {
    for (int i = 0; i < 4; ++i) a.FBits[i] |= b.FBits[i];
    return a;
  }
  constexpr friend Set operator-(Set a, const Set& b) {
    for (int i = 0; i < 4; ++i) a.FBits[i] &= ~b.FBits[i];
    return a;
  }
  constexpr friend Set operator*(Set a, const Set& b) {
    for (int i = 0; i < 4; ++i) a.FBits[i] &= b.FBits[i];
    return a;
  }
  constexpr friend Set operator+(Set a, E e) { return a.Include(e); }
  constexpr friend Set operator-(Set a, E e) { return a.Exclude(e); }
  constexpr Set& operator+=(const Set& b) { return *this = *this + b; }
  constexpr Set& operator-=(const Set& b) { return *this = *this - b; }
  constexpr Set& operator+=(E e) { return Include(e); }
  constexpr Set& operator-=(E e) { return Exclude(e); }
  constexpr Set& operator*=(const Set& b) { return *this = *this * b; }
  constexpr friend bool operator==(const Set& a, const Set& b) = default;
  // Subset test, as Pascal's "<=".
  constexpr bool SubsetOf(const Set& b) const { return (*this - b).Empty(); }

 private:
  std::uint64_t FBits[4]{};
};

}  // namespace rtl
