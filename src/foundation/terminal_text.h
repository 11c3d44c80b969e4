#pragma once

#include <string>
#include <string_view>

// The program's texts are Windows-1252 bytes; where the locale's terminal speaks UTF-8 they are
// written to it as UTF-8. A text that is UTF-8 already, such as a file name, and every text under
// a locale of another encoding stay as they are.
std::string terminalText(std::string_view text);
