#pragma once

#include "foundation/strings.h"

#include <string>

// The program's texts are Windows-1252 bytes. The five bytes without a Windows-1252 character
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the Unicode code point of the same value, so every
// byte survives a round trip through Unicode.

// The Unicode character of the byte.
char16_t cp1252Character(unsigned char byte);

// Whether Windows-1252 has a byte for the Unicode character.
bool hasCp1252Byte(char32_t character);

// The byte of the Unicode character; '?' when Windows-1252 has none.
char cp1252Byte(char32_t character);

// Whether the text is made of whole UTF-8 sequences. A text in Windows-1252 with a character
// beyond ASCII almost never is, so this tells a text in UTF-8 from one in Windows-1252.
bool isUtf8(const char *text);

// The Unicode characters of a UTF-8 text; a byte that begins no UTF-8 sequence, and a sequence
// broken off, give U+FFFD. A null text has none.
std::u32string utf8Characters(const char *text);

// A UTF-8 text in Windows-1252: a character without a byte, and a byte that begins no UTF-8
// sequence, become '?'. A null text gives the empty text.
C_string utf8ToCp1252(const char *text);
