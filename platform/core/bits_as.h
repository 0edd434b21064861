// A value's bytes seen as another type of the same size: what std::bit_cast does, for the web
// build, whose library lacks it.
#pragma once

#include <cstring>

namespace gs {

template <class To, class From>
To BitsAs(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace gs
