#pragma once

#include <string>
#include <string_view>
#include <vector>

// The texts of a DXF drawing hold control codes in place of some characters: "%%c", "%%d" and
// "%%p" (any case) for the diameter, degree and plus-minus signs, "%%%" for the percent sign,
// "%%u" and "%%o" to switch underlining and overlining, and "\U+XXXX" for a Unicode character.
// These give the text as the program's texts hold it, in Windows-1252: the signs as the bytes
// 0xD8, 0xB0 and 0xB1, which every stroke font draws, and a character that Windows-1252 has
// not as '?'.

// The byte of the program's texts for a Unicode character: the diameter signs of other
// programs' symbol menus (U+2205, U+2300) as the program's diameter sign, a character that
// Windows-1252 has not, and a control character, which would break the text, as '?'.
char textByte(char32_t character);

// The characters of the codes "\U+XXXX" in the text that become '?', in the text's order.
std::vector<char32_t> charactersWithoutByte(std::string_view text);

// A single-line text (TEXT, ATTRIB) with its control codes as characters.
std::string dxfTextCharacters(std::string_view text);

// A paragraph text (MTEXT) as its lines: "\P" ends a line, "\~" is a space, "\\", "\{" and
// "\}" stand for themselves; the formatting (font, height, width, colour, tracking, slant and
// alignment up to their ';', the switches of underlining, overlining and striking through, and
// the braces of groups) is left out, and a stacked fraction "\Sa^b;" or "\Sa/b;" keeps its two
// parts, "a b" or "a/b", a space before it where a digit comes before a digit.
std::vector<std::string> mtextLines(std::string_view text);
