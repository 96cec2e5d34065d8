#pragma once

#include <string>

// Decodes HTML character references into UTF-8: the named references of HTML 4 plus "apos", and
// decimal ("&#38;") and hexadecimal ("&#x26;") ones up to U+10FFFF. An ampersand that starts no
// valid reference is kept as it is. Takes and returns a string, so no destination size can be wrong.
std::string decode_html_entities_utf8(const std::string& source);
