// UTF-8 checking and repair for text that comes from outside (files, names, OS messages) on its
// way into the log and the trace: every ill-formed sequence becomes U+FFFD, the way Unicode
// recommends (one replacement per maximal ill-formed part), so a stray byte never stops a writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gs {

// Whether TEXT is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);
// The length of the well-formed sequence at the start of TEXT (1 to 4), or 0 when it is
// ill-formed or TEXT is empty.
std::size_t Utf8SequenceLength(std::string_view text);
// TEXT with every ill-formed sequence replaced by U+FFFD; well-formed text comes back unchanged.
std::string ValidUtf8(std::string_view text);

}  // namespace gs
